// Showing paths relative to the current folder.
#include "host/base/ShownPath.h"

#include "host/base/EscapedText.h"
#include "host/base/SystemWords.h"

namespace fs = std::filesystem;

// Separated by "/" on every system, so a listing reads the same everywhere.
fs::path ShownPath(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error).lexically_normal();
  const fs::path relative = absolute.lexically_relative(fs::current_path(error));
  return fs::path((relative.empty() ? path : relative).generic_u8string());
}

std::string EscapedPath(std::string_view path) { return EscapedText(path); }

// With the system's own separators: "Mailer\\.tidewell" on Windows.
std::string MessagePath(const fs::path& path) { return EscapedPath(SystemPathText(path)); }
