// Reading the expanded file list: which templates become which files of the project.
#include "host/template/FileList.h"

#include <optional>

#include "host/template/TemplateFailure.h"
#include "host/template/TextLines.h"

namespace {

// Why destination may not be written inside the project directory, if it may not.
std::optional<std::string> DestinationFault(std::string_view destination) {
  const std::string quoted = "destination '" + std::string(destination) + "'";
  if (destination.empty()) return "empty destination";
  if (destination.front() == '/') return quoted + " is an absolute path";
  if (destination.find('\0') != std::string_view::npos) return quoted + " holds a zero byte";
  if (destination.find('\\') != std::string_view::npos) return quoted + " holds a backslash";
  std::string_view rest = destination;
  // Checks each part between slashes. "a//b" and "a/" fail on an empty part, and "a/../b" is
  // refused although it would resolve inside the directory.
  for (;;) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    if (component == "..") return quoted + " leaves the project directory";
    if (component.empty() || component == ".") return quoted + " has an empty or '.' component";
    // No slash left means the part just checked was the last one.
    if (slash == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(slash + 1);
  }
}

}  // namespace

// All or nothing: the first faulty line returns its error and the entries read so far are dropped.
ErrorOr<std::vector<FileListEntry>> ReadFileList(std::string_view listName, std::string_view text,
                                                  const std::vector<std::uint32_t>* lineOrigins) {
  std::vector<FileListEntry> entries;
  TextLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (line.empty()) continue;
    const auto index = static_cast<std::size_t>(lines.Number() - 1);
    const std::uint32_t lineNumber =
        lineOrigins && index < lineOrigins->size() ? (*lineOrigins)[index] : static_cast<std::uint32_t>(index + 1);
    const auto fail = [&](const std::string& message) {
      return TemplateFailure(listName, lineNumber, message);
    };

    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return fail("no tab between source and destination");
    // A destination therefore cannot hold a tab.
    if (line.find('\t', tab + 1) != std::string_view::npos) return fail("more than one tab");
    FileListEntry entry;
    entry.line = lineNumber;
    std::string_view source = line.substr(0, tab);
    // Prefixes may come in any order, and repeating one has no further effect. "=+logo" sets
    // binary and addToProject and leaves "logo"; the first other character ends the prefixes, so a
    // later '/' stays in the name.
    for (; !source.empty(); source.remove_prefix(1)) {
      const char prefix = source.front();
      if (prefix == '=') entry.binary = true;
      else if (prefix == '+') entry.addToProject = true;
      else if (prefix == '*') entry.hostResource = true;
      else if (prefix == '/') entry.newDirectory = true;
      else break;
    }
    // Reached also by a source made of prefixes alone, such as "=+".
    if (source.empty()) return fail("empty source name");
    const std::string_view destination = line.substr(tab + 1);
    if (auto fault = DestinationFault(destination)) return fail(*fault);
    entry.source = source;
    entry.destination = destination;
    entries.push_back(std::move(entry));
  }
  return entries;
}
