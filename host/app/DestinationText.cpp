// The texts about the destination of a run.
#include "host/app/DestinationText.h"

std::string DestinationLine(const std::filesystem::path& destination) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(destination, error).lexically_normal();
  return "The project will be written to " + (error ? destination : absolute).string() + ".\n";
}

std::string JoinedList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

std::string ReplacedSummary(const std::vector<std::string>& replaced, const std::vector<std::string>& created) {
  std::string out;
  if (!replaced.empty()) out += "Replaced: " + JoinedList(replaced) + ".\n";
  if (!created.empty()) out += "Newly created: " + JoinedList(created) + ".\n";
  return out;
}
