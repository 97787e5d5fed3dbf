// Looking a program up in the folders of a PATH value as the system's command processor does:
// folders split on ';', each name tried with the extensions of PATHEXT.
#include "host/base/ProgramOnPath.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kDefaultExtensions = ".COM;.EXE;.BAT;.CMD";

std::vector<std::string> SplitOnSemicolons(std::string_view list) {
  std::vector<std::string> entries;
  while (true) {
    const std::size_t end = list.find(';');
    std::string entry(list.substr(0, end));
    // A folder may be written in quotes.
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') entry = entry.substr(1, entry.size() - 2);
    entries.push_back(std::move(entry));
    if (end == std::string_view::npos) return entries;
    list.remove_prefix(end + 1);
  }
}

bool IsFile(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::optional<std::filesystem::path> ProgramOnPath(std::string_view program, std::string_view searchPath) {
  const char* pathExt = std::getenv("PATHEXT");
  const bool ownExtensions = pathExt != nullptr && *pathExt != '\0';
  std::vector<std::string> extensions = SplitOnSemicolons(ownExtensions ? pathExt : kDefaultExtensions);
  // A name that has an extension already is tried as it stands first.
  if (std::filesystem::path(program).has_extension()) extensions.insert(extensions.begin(), "");
  for (const std::string& folder : SplitOnSemicolons(searchPath)) {
    const std::u8string folderText(folder.begin(), folder.end());
    const std::filesystem::path base = std::filesystem::path(folder.empty() ? u8"." : folderText);
    for (const std::string& extension : extensions) {
      const std::string name = std::string(program) + extension;
      const std::filesystem::path candidate = base / std::u8string(name.begin(), name.end());
      if (IsFile(candidate)) return candidate;
    }
  }
  return std::nullopt;
}
