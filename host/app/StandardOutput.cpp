// Writing standard output before the move.
#include "host/app/StandardOutput.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "host/base/HostError.h"

void DeliverStandardOutput(std::ostream& out, const std::string& text) {
  errno = 0;
  out << text;
  out.flush();
  if (!out) {
    throw HostError(ExitStatus::GenerationFailed, std::string("cannot write standard output") +
                                                      (errno != 0 ? std::string(": ") + std::strerror(errno) : "") +
                                                      "; nothing was written");
  }
}
