// The command line of tidewell: "tidewell new NAME [options] [KEY=VALUE ...]",
// "tidewell update [DIR] [options] [KEY=VALUE ...]" and "tidewell help [COMMAND] | --help |
// --version". Options may stand before the command, and "--" ends them.
#pragma once

#include <iosfwd>
#include <string>

#include "host/app/CommandOptions.h"
#include "host/base/ExitStatus.h"

struct CommandLine {
  // Help asked for makes Parse return Exit with the help in `output`.
  enum class Command { New, Update, Help, Version, Exit };

  Command command = Command::Exit;
  ExitStatus exitStatus = ExitStatus::Done;  // Exit: the status to end with (help asked for: done)
  std::string error;                         // Exit: the usage error for the caller to report
  std::string output;                        // Exit: the help asked for, for standard output
  CommandOptions options;                    // New, Update; after a usage error only `json`

  // Parses the arguments. Without a command the program's help is written to err (a usage
  // error, with neither `error` nor `output`).
  static CommandLine Parse(int argc, const char* const* argv, std::ostream& err);
};
