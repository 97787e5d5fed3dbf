// The web part's entry, the one function the program looks up in it.
#include "host/base/PartEntry.h"
#include "host/web/WebServerSession.h"

// The program calls it through this type.
extern "C" CreateWebSessionFunction TidewellCreateWebSession;

TIDEWELL_PART_ENTRY WebSession* TidewellCreateWebSession(const WebSessionOptions& options) {
  return new WebServerSession(options);
}
