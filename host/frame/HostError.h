// A failure that ends a tidewell run: the message for standard error and the exit status.
#pragma once

#include <stdexcept>
#include <string>

#include "host/frame/ExitStatus.h"

class HostError : public std::runtime_error {
 public:
  HostError(ExitStatus status, const std::string& message) : std::runtime_error(message), m_nStatus(status) {}

  ExitStatus Status() const { return m_nStatus; }

 private:
  ExitStatus m_nStatus;
};
