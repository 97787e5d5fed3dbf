// Failures from the system's calls, and throwing a failure where it ends a run.
#include "host/base/Failure.h"

#include <cstring>

#include "host/base/HostError.h"

Failure Failure::FromSystem(ExitStatus status, const std::string& text, int error) {
  Failure failure(status, text + ": " + std::strerror(error));
  failure.systemError = error;
  return failure;
}

std::string Failure::SystemReason() const { return std::strerror(systemError); }

void ThrowFailure(Failure failure) { throw HostError(std::move(failure)); }
