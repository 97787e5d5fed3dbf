// "tidewell new": checks the input, runs the wizard (by terminal, script or answers), expands
// the templates and writes the project.
#pragma once

#include <iosfwd>

#include "host/frame/ExitStatus.h"
#include "host/app/NewProjectOptions.h"

class NewProjectCommand {
 public:
  NewProjectCommand(NewProjectOptions options, std::istream& in, std::ostream& out, std::ostream& err)
      : m_options(std::move(options)), m_in(in), m_out(out), m_err(err) {}

  // Throws HostError for every failure, with its exit status.
  ExitStatus Run();

 private:
  NewProjectOptions m_options;
  std::istream& m_in;
  std::ostream& m_out;
  std::ostream& m_err;
};
