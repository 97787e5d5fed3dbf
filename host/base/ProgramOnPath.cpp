// Looking a program up in the folders of a PATH value.
#include "host/base/ProgramOnPath.h"

#include <unistd.h>

#include <string>

// Cuts folders off the front of the search path and returns the first candidate that access finds
// executable.
std::optional<std::filesystem::path> ProgramOnPath(std::string_view program, std::string_view searchPath) {
  while (true) {
    const std::size_t end = searchPath.find(':');
    const std::string_view folder = searchPath.substr(0, end);
    const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : std::string(folder)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    // Checked after the lookup, so the last folder, or the "." of an empty searchPath, is still
    // tried.
    if (end == std::string_view::npos) return std::nullopt;
    searchPath.remove_prefix(end + 1);
  }
}
