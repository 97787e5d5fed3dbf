// The command line of tidewell: "tidewell new NAME [options] [KEY=VALUE ...]",
// "tidewell update [DIR] [options] [KEY=VALUE ...]" and "tidewell help [COMMAND] | --help |
// --version". Options may stand before the command, and "--" ends them.
#pragma once

#include <iosfwd>
#include <string>

#include "host/app/CommandOptions.h"
#include "host/base/ExitStatus.h"

struct CommandLine {
  // Help is shown while parsing; Parse returns Exit for it.
  enum class Command { New, Update, Help, Version, Exit };

  Command command = Command::Exit;
  ExitStatus exitStatus = ExitStatus::Done;  // Exit: the status to end with (help shown: done)
  std::string error;                         // Exit: the usage error for the caller to report
  CommandOptions options;                    // New, Update; after a usage error only `json`

  // Parses the arguments; help is written to out (or, when no command was given, to err).
  static CommandLine Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};
