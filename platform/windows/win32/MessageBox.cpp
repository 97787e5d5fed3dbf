// Message boxes on Windows: the host's provider when it installed one, else the system's box.
#include "platform/win32/Win32.h"

#include "platform/windows/win32/WideText.h"

int PlatformMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const MessageBoxRequest request = MessageBoxRequestOf(owner, text, caption, type);
  if (const std::optional<int> answer = AskMessageBoxProvider(request)) return *answer;
  return ::MessageBoxW(owner, WideText(request.text).c_str(), WideText(request.caption).c_str(), type);
}
