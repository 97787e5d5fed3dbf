// Writing standard output before the move.
#include "host/app/StandardOutput.h"

#include <cerrno>
#include <ostream>

#include "host/base/HostError.h"
#include "host/base/SystemError.h"

std::optional<std::string> WriteStandardOutput(std::ostream& out, const std::string& text) {
  errno = 0;
  out << text;
  out.flush();
  if (out) return std::nullopt;
  const std::error_code error = errno != 0 ? LastRuntimeError() : std::error_code();
  out.clear();  // a later report still gets its try
  return error ? SystemText(error) : std::string("it cannot be written");
}

void DeliverStandardOutput(std::ostream& out, const std::string& text) {
  if (const std::optional<std::string> failure = WriteStandardOutput(out, text)) {
    throw HostError(ExitStatus::GenerationFailed,
                    "cannot write standard output: " + *failure + "; nothing was written");
  }
}
