// What a run says about where the project goes and what it replaces there: the confirmation's
// line naming the destination, and the summary of a run into an existing folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// "The project will be written to /home/ann/Mailer." with the absolute folder.
std::string DestinationLine(const std::filesystem::path& destination);
// "a, b, c"
std::string JoinedList(const std::vector<std::string>& items);
// "Replaced: ...\n" and "Newly created: ...\n" (each line only when it has files).
std::string ReplacedSummary(const std::vector<std::string>& replaced, const std::vector<std::string>& created);
