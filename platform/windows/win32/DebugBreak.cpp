// The breakpoint on Windows: the system's when a debugger is attached, a line of debugger output
// otherwise (the system's break would end the process, since nothing could catch it).
#include "platform/win32/Win32.h"

void PlatformDebugBreak() {
  if (::IsDebuggerPresent()) {
    ::DebugBreak();
    return;
  }
  PlatformOutputDebugStringA("DebugBreak: no debugger attached, going on\n");
}
