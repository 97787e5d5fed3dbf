// What a tidewell command was asked to do. The options of every command bind into this one
// struct (see CommandLineDefinition), and each command reads the ones it has.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandOptions {
  std::string name;                         // new: the project name
  std::vector<std::string> answerArguments; // new: KEY=VALUE answers
  std::vector<std::string> operands;        // update: the folder (the first without '=') and answers
  std::string helpCommand;                  // help: the command to show the help of; empty: the program's
  std::string outputFolder;  // empty: ./NAME
  std::string scriptPath;    // empty: no script; "-": standard input
  std::string answersPath;
  std::string saveAnswersPath;
  std::string modulePath;    // empty: the installed or built one
  bool dryRun = false;
  bool printDictionary = false;
  bool verify = false;
  bool force = false;
  bool undo = false;      // update: put back what the last update changed
  bool trace = false;
  bool noRecord = false;  // write no .tidewell/ record
  bool noInput = false;   // no pages even on a terminal
  bool quiet = false;     // no summary, notes or text on standard output
  bool json = false;      // one JSON object on standard output instead of the text
  bool web = false;       // serve the wizard to a browser instead of the terminal
  std::string webPort;    // --web: the port; empty or 0 takes a free one
  bool noOpen = false;    // --web: start no browser
};

// The port of --port: 0 (a free one) when not given; nothing when it is no port.
std::optional<int> WebPort(const std::string& given);
