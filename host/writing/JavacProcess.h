// The system's side of the javac check: where temporary files go, and running javac.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct JavacRun {
  bool found = false;      // javac was found and started
  bool succeeded = false;  // it ended with status 0
  std::string output;      // what it wrote on standard output and standard error
};

// The folder for temporary files; empty, with `problem` set, when there is no usable one.
std::filesystem::path TemporaryFilesFolder(std::string& problem);
// Runs javac found on the PATH with `arguments`, its output gathered.
JavacRun RunJavac(const std::vector<std::string>& arguments);
