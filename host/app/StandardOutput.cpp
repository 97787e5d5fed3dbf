// Writing standard output before the move.
#include "host/app/StandardOutput.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "host/base/HostError.h"

std::optional<std::string> WriteStandardOutput(std::ostream& out, const std::string& text) {
  // Cleared first so that an old error is not given as the reason; if it is still 0 after a
  // failure, the general text is used.
  errno = 0;
  out << text;
  out.flush();
  if (out) return std::nullopt;
  // Saved before further calls can change errno.
  const int error = errno;
  out.clear();  // a later report still gets its try
  return error != 0 ? std::strerror(error) : std::string("it cannot be written");
}

void DeliverStandardOutput(std::ostream& out, const std::string& text) {
  if (const std::optional<std::string> failure = WriteStandardOutput(out, text)) {
    // Fits calls before the move alone, as the message promises that nothing was written.
    throw HostError(ExitStatus::GenerationFailed,
                    "cannot write standard output: " + *failure + "; nothing was written");
  }
}
