// An open file descriptor, closed when destroyed, and writing to one through the base's one write
// loop (SystemHandle.h).
#pragma once

#include <unistd.h>

#include <string_view>
#include <utility>

#include "host/base/Failure.h"

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : m_nFd(fd) {}
  ~FileDescriptor() {
    if (m_nFd >= 0) close(m_nFd);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : m_nFd(std::exchange(other.m_nFd, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(m_nFd, other.m_nFd);
    return *this;
  }

  int Get() const { return m_nFd; }
  bool IsOpen() const { return m_nFd >= 0; }

 private:
  int m_nFd = -1;
};

// Writes all of `bytes` to `fd`, again after a short write or an interrupted one. Fails with the
// system's reason (the message is "write"; callers say what was written).
ErrorOr<void> WriteAll(int fd, std::string_view bytes);
// fsync, for a file that replaces another or a folder whose entries were replaced; a file
// system that cannot flush (EINVAL) is no failure.
ErrorOr<void> FlushToDisk(int fd);
