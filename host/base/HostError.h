// A failure that ends a tidewell run: the message for standard error and the exit status.
#pragma once

#include <stdexcept>
#include <string>

#include "host/base/ExitStatus.h"

class HostError : public std::runtime_error {
 public:
  // `located`: the message starts with the FILE:LINE of the script or answers line it is about,
  // and is shown as it stands, without the program's name before it.
  HostError(ExitStatus status, const std::string& message, bool located = false)
      : std::runtime_error(message), m_nStatus(status), m_bLocated(located) {}

  ExitStatus Status() const { return m_nStatus; }
  bool Located() const { return m_bLocated; }

 private:
  ExitStatus m_nStatus;
  bool m_bLocated;
};
