// An open file descriptor, closed when destroyed.
#pragma once

#include <unistd.h>

#include <utility>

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
