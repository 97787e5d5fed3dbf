// Message boxes, shown by the provider the host installed.
#include "platform/win32/Win32.h"

#include <utility>

namespace {
constexpr const char* kDefaultCaption = "Error";

MessageBoxProvider& Provider() {
  // Never destroyed: modules still call in while the process exits.
  static auto* provider = new MessageBoxProvider;
  return *provider;
}
}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (!Provider()) return 0;
  const MessageBoxRequest request{owner, text ? text : "", caption ? caption : kDefaultCaption, type};
  return Provider()(request);
}

MessageBoxProvider SetMessageBoxProvider(MessageBoxProvider provider) {
  return std::exchange(Provider(), std::move(provider));
}
