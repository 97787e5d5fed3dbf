// Reading a file whole with the C runtime's _wopen and _read, and writing a new one.
#include "host/base/WholeFile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include "host/base/FileDescriptor.h"
#include "host/base/ReadToEnd.h"
#include "host/base/SystemError.h"

ErrorOr<std::string> ReadAll(int fd, std::size_t cap) {
  const auto failed = [](int error) { return Failure::FromSystem(ExitStatus::GenerationFailed, "read", ErrnoCode(error)); };
  struct _stat64 status;
  if (_fstat64(fd, &status) != 0) return failed(errno);
  if ((status.st_mode & _S_IFMT) == _S_IFDIR) return failed(EISDIR);
  const std::optional<std::size_t> regularSize = (status.st_mode & _S_IFMT) == _S_IFREG
                                                     ? std::optional<std::size_t>(std::size_t(status.st_size))
                                                     : std::nullopt;
  return ReadToEnd(fd, cap, regularSize, [](int from, char* buffer, std::size_t size) -> long {
    return _read(from, buffer, unsigned(std::min<std::size_t>(size, INT_MAX)));
  });
}

ErrorOr<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const auto failed = [&](std::error_code error) {
    const std::u8string shown = path.u8string();
    return Failure::FromSystem(ExitStatus::GenerationFailed,
                               "cannot read " + std::string(shown.begin(), shown.end()), error);
  };
  // _wopen refuses a folder with EACCES; the reason says what it is, as elsewhere.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return failed(ErrnoCode(EISDIR));
  const FileDescriptor in(_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
  if (!in.IsOpen()) return failed(ErrnoCode(errno));
  ErrorOr<std::string> bytes = ReadAll(in.Get());
  if (!bytes) return failed(bytes.Error().systemError);
  return bytes;
}

ErrorOr<void> WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const auto failed = [&](std::error_code error) {
    const std::u8string shown = path.u8string();
    return Failure::FromSystem(ExitStatus::GenerationFailed, "cannot write " + std::string(shown.begin(), shown.end()),
                               error);
  };
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) return failed(LastRuntimeError());
  const ErrorOr<void> written = WriteAll(fd, bytes);
  const std::error_code closed = _close(fd) == 0 ? std::error_code() : LastRuntimeError();
  if (written && !closed) return {};
  _wunlink(path.c_str());
  return failed(written ? closed : written.Error().systemError);
}
