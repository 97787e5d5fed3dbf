// The system's text for an error code, through FormatMessageW.
#include "host/base/windows/SystemMessage.h"

#include <filesystem>

// Turns a Windows error code into UTF-8 text for a message: FormatMessageW supplies the wording,
// its tail is trimmed and the code is appended.
std::string SystemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  // The system allocates the text and stores its address in buffer, hence the cast; LocalFree
  // accepts the null that a failure leaves.
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length == 0 ? std::wstring() : std::wstring(buffer, length);
  ::LocalFree(buffer);
  // "Access is denied.\r\n" loses \n, \r and then the period.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  const std::string code = "error " + std::to_string(error);
  if (text.empty()) return code;
  const std::u8string utf8 = std::filesystem::path(text).u8string();
  return std::string(utf8.begin(), utf8.end()) + " (" + code + ")";
}
