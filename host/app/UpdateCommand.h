// "tidewell update": runs the wizard again on a generated project with its recorded answers and
// the new ones, and merges the newly generated files with the user's edits.
#pragma once

#include <iosfwd>

#include "host/app/CommandOptions.h"
#include "host/frame/ExitStatus.h"

class UpdateCommand {
 public:
  // A script on standard input ("--script -") is read from descriptor 0 itself.
  UpdateCommand(CommandOptions options, std::ostream& out, std::ostream& err)
      : m_options(std::move(options)), m_out(out), m_err(err) {}

  // Throws HostError for every failure, with its exit status.
  ExitStatus Run();

 private:
  CommandOptions m_options;
  std::ostream& m_out;
  std::ostream& m_err;
};
