// Showing paths relative to the current folder.
#include "host/base/ShownPath.h"

#include "host/base/SystemWords.h"

namespace fs = std::filesystem;

// Separated by "/" on every system, so a listing reads the same everywhere.
fs::path ShownPath(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error).lexically_normal();
  const fs::path relative = absolute.lexically_relative(fs::current_path(error));
  return fs::path((relative.empty() ? path : relative).generic_u8string());
}

std::string MessagePath(const fs::path& path) { return SystemPathText(ShownPath(path)); }

std::string EscapedPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}
