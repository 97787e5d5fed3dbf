// Debugger output on Windows: the system's, and a copy to the sink the host installed.
#include "platform/win32/Win32.h"

#include "platform/windows/win32/WideText.h"

void PlatformOutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  ::OutputDebugStringW(WideText(text).c_str());
  PassToDebugOutputSink(text);
}
