// Opening an input file with the C runtime's _wopen, in binary mode and not inherited.
#include "host/answers/OpenForReading.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "host/base/Utf8Path.h"

FileDescriptor OpenForReading(const std::string& path) {
  const std::filesystem::path native = Utf8Path(path);
  // _wopen refuses a folder with EACCES; the reason says what it is, as on Linux.
  const DWORD attributes = GetFileAttributesW(native.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return FileDescriptor();
  }
  return FileDescriptor(_wopen(native.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
}
