// The texts about the destination of a run.
#include "host/app/DestinationText.h"

#include "host/base/ShownPath.h"

std::string DestinationLine(const std::filesystem::path& destination) {
  // This overload of absolute reports through the error code instead of throwing, and on failure
  // the path is shown as it was given. The normal form is worked out from the text alone:
  // /home/ann/./Mailer becomes /home/ann/Mailer.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(destination, error).lexically_normal();
  return "The project will be written to " + EscapedPath((error ? destination : absolute).string()) + ".\n";
}

std::string JoinedList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

std::string ReplacedSummary(const std::vector<std::string>& replaced, const std::vector<std::string>& created) {
  std::string out;
  // Each path is escaped before the joining, so the separators are put between finished texts.
  const auto shown = [](const std::vector<std::string>& paths) {
    std::vector<std::string> escaped;
    for (const std::string& path : paths) escaped.push_back(EscapedPath(path));
    return JoinedList(escaped);
  };
  if (!replaced.empty()) out += "Replaced: " + shown(replaced) + ".\n";
  if (!created.empty()) out += "Newly created: " + shown(created) + ".\n";
  return out;
}
