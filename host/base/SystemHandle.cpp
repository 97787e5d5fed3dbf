// File descriptors: closing, writing and flushing them.
#include "host/base/SystemHandle.h"

#include <unistd.h>

#include <cerrno>

#include "host/base/SystemError.h"

// Closes, writes and flushes descriptors; failed writes and flushes return errno's code in a
// Failure. Close resets the value, so closing again does nothing.
void SystemHandle::Close() {
  if (m_value != kNone) close(int(m_value));
  m_value = kNone;
}

ErrorOr<void> WriteAllTo(std::intptr_t handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(int(handle), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure::FromSystem(ExitStatus::GenerationFailed, "write", LastSystemError());
    // After a short write only the rest is sent: 10 bytes with n = 4 leave 6.
    bytes.remove_prefix(std::size_t(n));
  }
  return {};
}

ErrorOr<bool> FlushFileSystemOf(std::intptr_t handle) {
  if (syncfs(int(handle)) != 0) return Failure::FromSystem(ExitStatus::GenerationFailed, "syncfs", LastSystemError());
  return true;
}

ErrorOr<void> FlushToDiskOf(std::intptr_t handle) {
  // EINVAL means the descriptor does not support syncing, as with a pipe.
  if (fsync(int(handle)) != 0 && errno != EINVAL) {
    return Failure::FromSystem(ExitStatus::GenerationFailed, "fsync", LastSystemError());
  }
  return {};
}
