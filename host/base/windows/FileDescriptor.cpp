// Writing to and flushing a file descriptor of the C runtime, through the system's handle that it
// holds and the base's one write loop.
#include "host/base/FileDescriptor.h"

#include <io.h>
#include <windows.h>

#include "host/base/SystemHandle.h"
#include "host/base/windows/WindowsError.h"

namespace {

ErrorOr<std::intptr_t> HandleOf(int fd, const char* doing) {
  const std::intptr_t handle = _get_osfhandle(fd);
  if (HANDLE(handle) == INVALID_HANDLE_VALUE) {
    return Failure::FromSystem(ExitStatus::GenerationFailed, doing, WindowsError(ERROR_INVALID_HANDLE));
  }
  return handle;
}

}  // namespace

ErrorOr<void> WriteAll(int fd, std::string_view bytes) { return WriteAllTo(TRY(HandleOf(fd, "write")), bytes); }

ErrorOr<void> FlushToDisk(int fd) { return FlushToDiskOf(TRY(HandleOf(fd, "fsync"))); }
