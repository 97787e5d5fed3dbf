// The web part's entry, the one function the program looks up in it.
#include "host/web/WebServerSession.h"

// The program calls it through this type.
extern "C" CreateWebSessionFunction TidewellCreateWebSession;

extern "C" __attribute__((visibility("default"))) WebSession* TidewellCreateWebSession(
    const WebSessionOptions& options) {
  return new WebServerSession(options);
}
