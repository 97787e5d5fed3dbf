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
  bool web = false;  // serve the wizard to a browser
  int webPort = 0;   // 0: a free one
  bool webOpen = true;
};
