// "tidewell new": checks the input, runs the wizard (by the terminal or web pages, a script or
// answers), expands the templates and writes the project.
#pragma once

#include <iosfwd>

#include "host/app/CommandOptions.h"
#include "host/base/ExitStatus.h"

// Runs the command; a script on standard input ("--script -") is read from descriptor 0 itself.
// Every failure is reported (standard error, the JSON object) and its exit status returned.
ExitStatus RunNewCommand(const CommandOptions& options, std::ostream& out, std::ostream& err);
