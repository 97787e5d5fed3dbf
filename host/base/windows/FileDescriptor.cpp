// Writing to and flushing a file descriptor of the C runtime.
#include "host/base/FileDescriptor.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "host/base/SystemError.h"
#include "host/base/windows/WindowsError.h"

ErrorOr<void> WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const unsigned chunk = unsigned(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int n = _write(fd, bytes.data(), chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure::FromSystem(ExitStatus::GenerationFailed, "write", ErrnoCode(errno));
    bytes.remove_prefix(std::size_t(n));
  }
  return {};
}

// _commit is FlushFileBuffers on the descriptor's handle; only a file on a disk is flushed (a
// console or a pipe cannot be).
ErrorOr<void> FlushToDisk(int fd) {
  const HANDLE handle = HANDLE(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return Failure::FromSystem(ExitStatus::GenerationFailed, "fsync", WindowsError(ERROR_INVALID_HANDLE));
  if (GetFileType(handle) != FILE_TYPE_DISK) return {};
  if (_commit(fd) != 0 && errno != EINVAL) return Failure::FromSystem(ExitStatus::GenerationFailed, "fsync", ErrnoCode(errno));
  return {};
}
