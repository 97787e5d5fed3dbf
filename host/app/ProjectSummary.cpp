// The summary of a written project: its files, its folder and README.TXT's build-and-run text.
#include "host/app/ProjectSummary.h"

#include <string_view>
#include <vector>

#include "host/base/ShownPath.h"
#include "host/base/SystemWords.h"
#include "host/template/TextLines.h"

namespace {

constexpr std::string_view kReadMe = "README.TXT";
constexpr std::string_view kNextSection = "the next section";

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  TextLines reader(text);
  for (std::string_view line; reader.Next(line);) lines.push_back(line);
  return lines;
}

bool IsUnderline(std::string_view line) { return !line.empty() && line.find_first_not_of('-') == std::string_view::npos; }

// The section of the read-me text under the build-and-run heading, heading included, up to the
// next heading (a line underlined with dashes), without the blank lines at its end; empty when
// the text has no such section.
std::string BuildAndRunSection(std::string_view readMe) {
  const std::vector<std::string_view> lines = Lines(readMe);
  std::size_t first = 0;
  while (first + 1 < lines.size() && !(lines[first] == kBuildAndRunHeading && IsUnderline(lines[first + 1]))) ++first;
  if (first + 1 >= lines.size()) return "";
  std::size_t end = first + 2;
  while (end < lines.size() && !(end + 1 < lines.size() && !lines[end].empty() && IsUnderline(lines[end + 1]))) ++end;
  const std::size_t nextHeading = end;
  while (end > first + 2 && lines[end - 1].empty()) --end;
  std::string section;
  for (std::size_t i = first; i < end; ++i) section.append(lines[i]).append("\n");
  // Out of its file the section cannot point at the next one: it names it.
  if (nextHeading + 1 < lines.size()) {
    const std::string next = "the section \"" + std::string(lines[nextHeading]) + "\" of " + std::string(kReadMe);
    for (std::size_t at = section.find(kNextSection); at != std::string::npos; at = section.find(kNextSection, at)) {
      section.replace(at, kNextSection.size(), next);
      at += next.size();
    }
  }
  return section;
}

// The section with each paragraph on one line, so that it is wrapped at the terminal's width as
// the rest of the summary is: README.TXT's own lines are broken for its file. Blank and indented
// lines (commands, code), a line of markup to copy ("<applet ...>") and the heading's underline
// stay lines of their own.
std::string Unwrapped(std::string_view section) {
  std::string out;
  bool inParagraph = false;
  for (const std::string_view line : Lines(section)) {
    const bool kept = line.empty() || line.front() == ' ' || line.front() == '\t' || line.front() == '<' ||
                      IsUnderline(line);
    if (inParagraph && !kept) out.back() = ' ';
    out.append(line).append("\n");
    inParagraph = !kept && line != kBuildAndRunHeading;
  }
  return out;
}

}  // namespace

std::string ProjectSummary(std::string_view deed, const std::string& projectName,
                           const std::filesystem::path& shownDestination, const GeneratedProject& project,
                           const std::string& details) {
  const std::string folder = MessagePath(shownDestination);
  std::string files;
  std::string added;
  std::string section;
  for (const GeneratedFile& file : project.files) {
    files += (files.empty() ? "" : ", ") + file.path;
    if (file.addToProject) added += (added.empty() ? "" : ", ") + file.path;
    if (file.path == kReadMe) section = BuildAndRunSection(file.bytes);
  }
  std::string out = section.empty() ? std::string() : Unwrapped(section) + "\n";
  out += details;
  out += std::string(deed) + " " + projectName + " in " + folder + ": " + files + ".\n";
  if (!added.empty() && added != files) out += "Files of the project: " + added + ".\n";
  out += "Go to the project folder with\n    cd " + ShellWord(folder) + "\n";
  return out;
}
