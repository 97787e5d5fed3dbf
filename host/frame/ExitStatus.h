// The exit statuses of the tidewell program.
#pragma once

enum class ExitStatus {
  Done = 0,
  Cancelled = 1,
  UsageError = 2,        // command line, script or answers
  InputRefused = 3,      // project name or destination
  GenerationFailed = 4,  // nothing was written
  VerifyFailed = 5,      // written, but javac rejects it
  Conflicts = 6,         // update wrote files with conflict markers
};
