// "tidewell update": runs the wizard again on a generated project with its recorded answers and
// the new ones, and merges the newly generated files with the user's edits.
#pragma once

#include <iosfwd>

#include "host/app/CommandOptions.h"
#include "host/base/ExitStatus.h"

// Runs the command; a script on standard input ("--script -") is read from descriptor 0 itself.
// Every failure is reported (standard error, the JSON object) and its exit status returned.
ExitStatus RunUpdateCommand(const CommandOptions& options, std::ostream& out, std::ostream& err);
