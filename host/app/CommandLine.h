// The command line of tidewell: "tidewell new NAME [options] [KEY=VALUE ...]" and
// "tidewell update [DIR] [options] [KEY=VALUE ...]" and "tidewell --help | --version".
#pragma once

#include <iosfwd>

#include "host/frame/ExitStatus.h"
#include "host/app/NewProjectOptions.h"
#include "host/app/UpdateOptions.h"

struct CommandLine {
  enum class Command { New, Update, Version, Exit };

  Command command = Command::Exit;
  ExitStatus exitStatus = ExitStatus::Done;  // Exit: the status to end with (help shown: done)
  NewProjectOptions options;                 // New
  UpdateOptions update;                      // Update

  // Parses the arguments; help and usage errors are written to out and err.
  static CommandLine Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};
