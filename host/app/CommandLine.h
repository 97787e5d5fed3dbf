// The command line of tidewell: "tidewell new NAME [options] [KEY=VALUE ...]" and
// "tidewell --help | --version".
#pragma once

#include <iosfwd>
#include <string>

#include "host/frame/ExitStatus.h"
#include "host/app/NewProjectOptions.h"

struct CommandLine {
  enum class Command { New, Version, Exit };

  Command command = Command::Exit;
  ExitStatus exitStatus = ExitStatus::Done;  // Exit: the status to end with (help shown: done)
  std::string error;                         // Exit: the usage error for the caller to report
  NewProjectOptions options;                 // New; after a usage error only `json`

  // Parses the arguments; help is written to out (or, when no command was given, to err).
  static CommandLine Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};
