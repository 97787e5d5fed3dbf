// Opening an input file with CreateFileW, as a descriptor of the C runtime in binary mode, not
// inherited.
#include "host/answers/OpenForReading.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "host/base/SystemError.h"
#include "host/base/Utf8Path.h"

ErrorOr<FileDescriptor> OpenForReading(const std::string& path) {
  const std::filesystem::path native = Utf8Path(path);
  const auto failed = [](std::error_code error) { return Failure::FromSystem(ExitStatus::UsageError, "open", error); };
  // A folder opens only with backup semantics; the reason says what it is, as on Linux.
  const DWORD attributes = GetFileAttributesW(native.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return failed(ErrnoCode(EISDIR));
  }
  const HANDLE handle = CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed(LastSystemError());
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    CloseHandle(handle);
    return failed(ErrnoCode(errno));
  }
  return FileDescriptor(fd);
}
