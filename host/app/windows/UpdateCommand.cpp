// The Windows build has no update: the command says so as a usage error.
#include "host/app/UpdateCommand.h"

#include "host/app/RunReport.h"

ExitStatus RunUpdateCommand(const CommandOptions& options, std::ostream& out, std::ostream& err) {
  RunReport(options, out, err).PrintFailure(ExitStatus::UsageError, "update is not in this build");
  return ExitStatus::UsageError;
}
