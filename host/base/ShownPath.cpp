// Showing paths relative to the current folder.
#include "host/base/ShownPath.h"

namespace fs = std::filesystem;

fs::path ShownPath(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error).lexically_normal();
  const fs::path relative = absolute.lexically_relative(fs::current_path(error));
  return relative.empty() ? path : relative;
}
