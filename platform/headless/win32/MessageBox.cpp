// Message boxes, shown by the provider the host installed; without one no box can appear.
#include "platform/win32/Win32.h"

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return AskMessageBoxProvider(MessageBoxRequestOf(owner, text, caption, type)).value_or(0);
}
