// Checking a path read back from a project.
#include "host/writing/ProjectPath.h"

namespace {

Failure NotInside(std::string_view path, const std::string& why) {
  return Failure(ExitStatus::InputRefused, "the path " + std::string(path) + " is not a path inside the project: " + why);
}

}  // namespace

ErrorOr<std::vector<std::string>> CheckedRelativePath(std::string_view path) {
  if (path.empty()) return Failure(ExitStatus::InputRefused, "an empty path is not a path inside the project");
  if (path.front() == '/') return NotInside(path, "it is absolute");
  std::vector<std::string> names;
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    if (name.empty()) return NotInside(path, "it holds an empty name");
    if (name == "." || name == "..") return NotInside(path, "it holds " + std::string(name));
    for (const char c : name) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return NotInside(path, "it holds a control character");
      if (c == '\\') return NotInside(path, "it holds a backslash");
      if (c == ':') return NotInside(path, "it holds a drive or a stream name (':')");
    }
    names.emplace_back(name);
    at = end + 1;
  }
  return names;
}
