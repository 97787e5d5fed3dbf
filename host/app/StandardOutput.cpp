// Writing standard output before and after the move.
#include "host/app/StandardOutput.h"

#include <cerrno>
#include <ostream>

#include "host/base/HostError.h"
#include "host/base/SystemError.h"

std::optional<std::string> StandardOutput::Write(const std::string& text) {
  errno = 0;
  m_out << text;
  m_out.flush();
  if (m_out) return std::nullopt;
  const std::error_code error = errno != 0 ? LastRuntimeError() : std::error_code();
  m_out.clear();  // a later report still gets its try
  return error ? SystemText(error) : std::string("it cannot be written");
}

void StandardOutput::Deliver(const std::string& text) {
  if (const std::optional<std::string> failure = Write(text)) {
    throw HostError(ExitStatus::GenerationFailed,
                    "cannot write standard output: " + *failure + "; nothing was written");
  }
}
