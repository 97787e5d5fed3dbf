// What "tidewell new" was asked to do.
#pragma once

#include <string>
#include <vector>

struct NewProjectOptions {
  std::string name;
  std::string outputFolder;  // empty: ./NAME
  std::string scriptPath;    // empty: no script; "-": standard input
  std::vector<std::string> answerArguments;
  std::string answersPath;
  std::string saveAnswersPath;
  std::string modulePath;    // empty: beside the program
  bool dryRun = false;
  bool printDictionary = false;
  bool verify = false;
  bool force = false;
  bool trace = false;
  bool noInput = false;  // no pages even on a terminal
  bool quiet = false;    // no summary, notes or text on standard output
  bool json = false;     // one JSON object on standard output instead of the text
};
