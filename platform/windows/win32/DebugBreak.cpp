// The breakpoint on Windows: the system's when a debugger is attached, a line of debugger output
// otherwise (the system's break would end the process, since nothing could catch it).
#include "platform/win32/Win32.h"

// The system's own break, under its name.
#undef DebugBreak

void PlatformDebugBreak() {
  if (::IsDebuggerPresent()) {
    ::DebugBreak();
    return;
  }
  PlatformOutputDebugStringA("DebugBreak: no debugger attached, going on\n");
}
