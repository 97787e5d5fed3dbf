// Message boxes on Windows: the host's provider when it installed one, else the system's box.
#include "platform/win32/Win32.h"

#include <utility>

#include "platform/windows/win32/WideText.h"

namespace {
constexpr const char* kDefaultCaption = "Error";

MessageBoxProvider& Provider() {
  // Never destroyed: modules still call in while the process exits.
  static auto* provider = new MessageBoxProvider;
  return *provider;
}
}  // namespace

int PlatformMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const MessageBoxRequest request{owner, text ? text : "", caption ? caption : kDefaultCaption, type};
  if (Provider()) return Provider()(request);
  return ::MessageBoxW(owner, WideText(request.text).c_str(), WideText(request.caption).c_str(), type);
}

MessageBoxProvider SetMessageBoxProvider(MessageBoxProvider provider) {
  return std::exchange(Provider(), std::move(provider));
}
