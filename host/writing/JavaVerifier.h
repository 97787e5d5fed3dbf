// Compiles a project's Java files with the machine's javac into a temporary folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/base/Failure.h"
#include "host/writing/GeneratedProject.h"

class JavaVerifier {
 public:
  struct Result {
    bool javacFound = false;
    bool compiles = false;
    std::string output;   // what javac wrote
    std::string problem;  // why the check could not be made (no temporary folder), or empty
  };

  // Compiles the .java files among `files` (paths on disk).
  static ErrorOr<Result> Verify(const std::vector<std::filesystem::path>& files);
  // Compiles the project's .java files from memory (for a dry run). Fails (generation failed)
  // with the system's reason when they cannot be written into the temporary folder.
  static ErrorOr<Result> Verify(const GeneratedProject& project);
};
