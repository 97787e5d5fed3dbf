// The system's error codes on Windows: GetLastError()'s, with the system's text from
// FormatMessageW and the errno condition each stands for, so callers compare with std::errc.
#include "host/base/SystemError.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/base/windows/WindowsError.h"

namespace {

std::string Utf8OfWide(const std::wstring& text) {
  const std::u8string utf8 = std::filesystem::path(text).u8string();
  return std::string(utf8.begin(), utf8.end());
}

// The system's text for `error`, its inserts (%1, %2, ...) filled with `subject`.
std::string FormattedText(DWORD error, const std::string& subject) {
  const std::wstring insert = std::filesystem::path(std::u8string(subject.begin(), subject.end())).wstring();
  // Messages have at most a few inserts; every one names the subject.
  const std::vector<DWORD_PTR> arguments(9, reinterpret_cast<DWORD_PTR>(insert.c_str()));
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(arguments.data())));
  std::wstring text = length == 0 ? std::wstring() : std::wstring(buffer, length);
  ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  if (text.empty()) return "system error " + std::to_string(error);
  return Utf8OfWide(text);
}

class WindowsErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }
  std::string message(int error) const override { return FormattedText(DWORD(error), "the file"); }
  std::error_condition default_error_condition(int error) const noexcept override {
    switch (DWORD(error)) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_DRIVE:
      case ERROR_BAD_NETPATH: return std::errc::no_such_file_or_directory;
      case ERROR_ACCESS_DENIED: return std::errc::permission_denied;
      case ERROR_SHARING_VIOLATION:
      case ERROR_LOCK_VIOLATION: return std::errc::device_or_resource_busy;
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS: return std::errc::file_exists;
      case ERROR_DIR_NOT_EMPTY: return std::errc::directory_not_empty;
      case ERROR_DIRECTORY: return std::errc::not_a_directory;
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL: return std::errc::no_space_on_device;
      case ERROR_NOT_SAME_DEVICE: return std::errc::cross_device_link;
      case ERROR_FILENAME_EXCED_RANGE: return std::errc::filename_too_long;
      case ERROR_INVALID_HANDLE: return std::errc::bad_file_descriptor;
      case ERROR_NOT_ENOUGH_MEMORY:
      case ERROR_OUTOFMEMORY: return std::errc::not_enough_memory;
      case ERROR_BROKEN_PIPE:
      case ERROR_NO_DATA: return std::errc::broken_pipe;
      case ERROR_INVALID_NAME:
      case ERROR_INVALID_PARAMETER: return std::errc::invalid_argument;
      default: return {error, *this};
    }
  }
};

}  // namespace

const std::error_category& WindowsCategory() {
  static const WindowsErrorCategory category;
  return category;
}

std::error_code WindowsError(DWORD error) { return {int(error), WindowsCategory()}; }

std::error_code ErrnoCode(int error) { return {error, std::generic_category()}; }

std::error_code LastSystemError() { return WindowsError(::GetLastError()); }

std::error_code LastRuntimeError() { return _doserrno != 0 ? WindowsError(DWORD(_doserrno)) : ErrnoCode(errno); }

std::string SystemText(const std::error_code& error, const std::string& subject) {
  if (error.category() == WindowsCategory()) return FormattedText(DWORD(error.value()), subject.empty() ? "the file" : subject);
  return error.message();
}
