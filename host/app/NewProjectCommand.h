// "tidewell new": checks the input, runs the wizard (by terminal, script or answers), expands
// the templates and writes the project.
#pragma once

#include <iosfwd>

#include "host/frame/ExitStatus.h"
#include "host/app/CommandOptions.h"

class NewProjectCommand {
 public:
  // A script on standard input ("--script -") is read from descriptor 0 itself.
  NewProjectCommand(CommandOptions options, std::ostream& out, std::ostream& err)
      : m_options(std::move(options)), m_out(out), m_err(err) {}

  // Throws HostError for every failure, with its exit status.
  ExitStatus Run();

 private:
  CommandOptions m_options;
  std::ostream& m_out;
  std::ostream& m_err;
};
