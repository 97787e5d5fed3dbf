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
// "a, b and c", as a sentence lists them
std::string ListInWords(const std::vector<std::string>& items);
// The confirmation's closing sentence on what it does not list: the generated `files` it does
// not name, and the record when the run writes one ("Besides these files, tidewell writes
// README.TXT and keeps the record of your answers in .tidewell/."); empty when there is none.
std::string UnnamedFilesLine(const std::vector<std::string>& files, bool record);
// "Replaced: ...\n" and "Newly created: ...\n" (each line only when it has files).
std::string ReplacedSummary(const std::vector<std::string>& replaced, const std::vector<std::string>& created);
