// Failures from the system's calls, and throwing a failure where it ends a run.
#include "host/base/Failure.h"

#include "host/base/HostError.h"
#include "host/base/SystemError.h"

Failure Failure::FromSystem(ExitStatus status, const std::string& text, std::error_code error,
                            const std::string& subject) {
  Failure failure(status, text + ": " + SystemText(error, subject));
  failure.systemError = error;
  return failure;
}

std::string Failure::SystemReason(const std::string& subject) const { return SystemText(systemError, subject); }

void ThrowFailure(Failure failure) { throw HostError(std::move(failure)); }
