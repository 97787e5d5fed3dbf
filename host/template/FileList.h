// Reading the expanded file list: which templates become which files of the project.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/template/Expected.h"

struct FileListEntry {
  std::string source;       // resource name without its prefixes
  std::string destination;  // relative path inside the project directory
  bool binary = false;      // '=': the resource is copied, not expanded
  bool addToProject = false;  // '+'
  bool hostResource = false;  // '*': looked up among the host's resources
  bool newDirectory = false;  // '/': the entry creates a subdirectory
};

// Reads the entries of the expanded list named listName: "PREFIXES SOURCE<TAB>DESTINATION"
// lines, empty lines skipped. Errors name the list and the line of the expanded text.
Expected<std::vector<FileListEntry>> ReadFileList(std::string_view listName, std::string_view text);
