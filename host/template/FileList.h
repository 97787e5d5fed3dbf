// Reading the expanded file list: which templates become which files of the project.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"

struct FileListEntry {
  std::string source;       // resource name without its prefixes
  std::string destination;  // relative path inside the project directory
  bool binary = false;      // '=': the resource is copied, not expanded
  bool addToProject = false;  // '+'
  bool hostResource = false;  // '*': looked up among the host's resources
  bool newDirectory = false;  // '/': the entry creates a subdirectory
  std::uint32_t line = 0;     // the line of the list that holds the entry
};

// Reads the entries of the expanded list named listName: "PREFIXES SOURCE<TAB>DESTINATION"
// lines, empty lines skipped. Lines are numbered as lineOrigins gives them (the template lines
// the expanded lines came from), else from 1; errors name the list and that line.
ErrorOr<std::vector<FileListEntry>> ReadFileList(std::string_view listName, std::string_view text,
                                                  const std::vector<std::uint32_t>* lineOrigins = nullptr);
