// Writing to and flushing a file descriptor.
#include "host/base/FileDescriptor.h"

#include <cerrno>

#include "host/base/SystemError.h"

ErrorOr<void> WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure::FromSystem(ExitStatus::GenerationFailed, "write", LastSystemError());
    bytes.remove_prefix(std::size_t(n));
  }
  return {};
}

ErrorOr<void> FlushToDisk(int fd) {
  if (fsync(fd) != 0 && errno != EINVAL) return Failure::FromSystem(ExitStatus::GenerationFailed, "fsync", LastSystemError());
  return {};
}
