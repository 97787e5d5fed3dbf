// The interactive wizard of the Windows build.
#include "host/app/InteractivePages.h"

#include <windows.h>

#include "host/base/HostError.h"

std::shared_ptr<const InteractivePages> OpenInteractivePages() {
  throw HostError(ExitStatus::UsageError,
                  "the interactive wizard is not in this build yet: give --no-input, --script or answers");
}

// Consoles, not character devices such as NUL (which the C runtime's _isatty counts).
bool StandardStreamsInteractive() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 &&
         ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}
