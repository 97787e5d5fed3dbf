// Checking the paths read back from a project, and walking them without following links.
#include "host/writing/ProjectPath.h"

#include <algorithm>
#include <optional>

#include "host/base/ShownPath.h"

namespace {

bool IsSafePart(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return false;
  // A '\' or a ':' would make a Windows path of its own (a separator, a drive, a stream).
  return part.find_first_of("\\:") == std::string_view::npos;
}

}  // namespace

ErrorOr<std::vector<std::string>> CheckedProjectPath(std::string_view path, const std::string& file, int line) {
  std::vector<std::string> parts;
  bool safe = !path.empty() && path.find('\0') == std::string_view::npos;
  for (std::size_t at = 0; safe && at <= path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, end - at);
    safe = IsSafePart(part);
    parts.emplace_back(part);
    at = end + 1;
  }
  if (safe) return parts;
  Failure failure(ExitStatus::InputRefused, file + ":" + std::to_string(line) + ": the path " +
                                                EscapedPath(path) +
                                                " is not a relative path inside the project (no \"..\", no root)");
  failure.file = file;
  failure.line = line;
  failure.located = true;
  return failure;
}

ErrorOr<ProjectEntry> ReadProjectEntry(const OpenFolder& project, const std::vector<std::string>& parts,
                                       std::size_t cap) {
  std::optional<OpenFolder> below;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    ErrorOr<OpenFolder> next = (below ? *below : project).OpenBelow(parts[i]);
    if (!next && next.Error().systemError == std::errc::no_such_file_or_directory) return ProjectEntry{};
    below.emplace(TRY(std::move(next)));
  }
  const OpenFolder& folder = below ? *below : project;
  ProjectEntry entry{TRY(folder.Identity(parts.back())).kind, {}};
  if (entry.kind == EntryKind::File) entry.bytes = TRY(folder.ReadBytes(parts.back(), cap));
  return entry;
}
