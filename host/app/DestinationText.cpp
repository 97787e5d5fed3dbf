// The texts about the destination of a run.
#include "host/app/DestinationText.h"

#include "host/base/ShownPath.h"
#include "host/base/SystemWords.h"
#include "host/base/Utf8Path.h"
#include "host/writing/ProjectRecord.h"

// Builds the sentences a run shows about its destination and files. The paths shown go through
// EscapedPath first, and the lists are joined with commas alone or, inside a sentence, with a
// final "and". Texts about files come back empty when there is nothing to tell, so callers can
// append them without a check.
std::string DestinationLine(const std::filesystem::path& destination) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(destination, error).lexically_normal();
  // If the absolute path cannot be found, the folder is shown as it was given rather than failing
  // the run.
  return "The project will be written to " + EscapedPath((error ? destination : absolute).string()) + ".\n";
}

std::string JoinedList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

std::string ListInWords(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

// Each deed is a phrase that follows "tidewell", and ListInWords joins the one or two there are.
// The files are listed in words first, so two files and the record read "writes a and b and keeps
// the record ...".
std::string UnnamedFilesLine(const std::vector<std::string>& files, bool record) {
  std::vector<std::string> deeds;
  if (!files.empty()) deeds.push_back("writes " + ListInWords(files));
  if (record) deeds.push_back("keeps the record of your answers in " + std::string(ProjectRecord::kFolder) + "/");
  if (deeds.empty()) return "";
  return "\nBesides these files, tidewell " + ListInWords(deeds) + ".\n";
}

std::string ReplacedSummary(const std::vector<std::string>& replaced, const std::vector<std::string>& created) {
  std::string out;
  const auto shown = [](const std::vector<std::string>& paths) {
    std::vector<std::string> escaped;
    // The paths are escaped one by one, before the list's own commas are added.
    for (const std::string& path : paths) escaped.push_back(EscapedPath(SystemPathText(Utf8Path(path))));
    return JoinedList(escaped);
  };
  if (!replaced.empty()) out += "Replaced: " + shown(replaced) + ".\n";
  if (!created.empty()) out += "Newly created: " + shown(created) + ".\n";
  return out;
}
