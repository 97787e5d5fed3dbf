// Debugger output: every text goes to the sink the host installed, or nowhere.
#include "platform/win32/Win32.h"

void OutputDebugStringA(LPCSTR text) {
  if (text != nullptr) PassToDebugOutputSink(text);
}
