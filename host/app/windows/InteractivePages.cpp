// The interactive wizard of the Windows build.
#include "host/app/InteractivePages.h"

#include <io.h>

#include <cstdio>

#include "host/base/HostError.h"

std::shared_ptr<const InteractivePages> OpenInteractivePages() {
  throw HostError(ExitStatus::UsageError,
                  "the interactive wizard is not in this build yet: give --no-input, --script or answers");
}

bool StandardStreamsInteractive() { return _isatty(_fileno(stdin)) && _isatty(_fileno(stdout)); }
