// A Failure thrown where it ends the run: main reports it and exits with its status. It never
// leaves the program's own code: a part returns its failures as values (Failure.h).
#pragma once

#include <stdexcept>
#include <string>

#include "host/base/ExitStatus.h"
#include "host/base/Failure.h"

class HostError : public std::runtime_error {
 public:
  explicit HostError(Failure failure) : std::runtime_error(failure.message), m_failure(std::move(failure)) {}
  // `located`: the message starts with the FILE:LINE of the script or answers line it is about,
  // and is shown as it stands, without the program's name before it.
  HostError(ExitStatus status, const std::string& message, bool located = false)
      : HostError(Located(Failure(status, message), located)) {}

  const Failure& GetFailure() const { return m_failure; }
  ExitStatus Status() const { return m_failure.status; }
  bool Located() const { return m_failure.located; }

 private:
  static Failure Located(Failure failure, bool located) {
    failure.located = located;
    return failure;
  }

  Failure m_failure;
};
