// What "tidewell update" was asked to do.
#pragma once

#include <string>
#include <vector>

struct UpdateOptions {
  std::vector<std::string> operands;  // the folder (the first without '=') and KEY=VALUE answers
  std::string scriptPath;             // empty: no script; "-": standard input
  std::string answersPath;
  std::string modulePath;             // empty: beside the program
  bool dryRun = false;
  bool force = false;
  bool trace = false;
};
