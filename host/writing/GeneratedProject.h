// A project expanded in memory, before anything is written.
#pragma once

#include <map>
#include <string>
#include <vector>

struct GeneratedFile {
  std::string path;   // relative to the project directory
  std::string bytes;
  bool addToProject = false;
};

struct GeneratedProject {
  std::vector<std::string> directories;  // relative to the project directory, in list order
  std::vector<GeneratedFile> files;      // in list order
  std::vector<std::string> removals;     // files of an existing destination to remove (an update)
  // Files of an existing destination by the bytes they held when the run read them: one that
  // holds others when it is replaced or removed is put back and the run refused.
  std::map<std::string, std::string> expected = {};
};
