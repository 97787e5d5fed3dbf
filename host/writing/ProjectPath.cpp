// Checking the paths read back from a project, and walking them without following links.
#include "host/writing/ProjectPath.h"

#include <algorithm>
#include <optional>

#include "host/base/ShownPath.h"

namespace {

// Why `name` cannot be a name of a path inside the project, or nothing.
std::string Unsafe(std::string_view name) {
  if (name.empty()) return "it holds an empty name";
  if (name == "." || name == "..") return "it holds " + std::string(name);
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "it holds a control character";
    // A '\' or a ':' would make a Windows path of its own (a separator, a drive, a stream).
    if (c == '\\') return "it holds a backslash";
    if (c == ':') return "it holds ':' (a drive or a stream)";
  }
  return {};
}

}  // namespace

ErrorOr<std::vector<std::string>> CheckedProjectPath(std::string_view path, const std::string& file, int line) {
  std::string why = path.empty() ? "it is empty" : path.front() == '/' ? "it is absolute" : "";
  std::vector<std::string> names;
  for (std::size_t at = 0; why.empty() && at <= path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    why = Unsafe(name);
    names.emplace_back(name);
    at = end + 1;
  }
  if (why.empty()) return names;
  Failure failure(ExitStatus::InputRefused, file + ":" + std::to_string(line) + ": the path " + EscapedPath(path) +
                                                " is not a path inside the project: " + why);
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
