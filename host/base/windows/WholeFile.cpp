// Reading a file whole with the C runtime's _wopen and _read.
#include "host/base/WholeFile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "host/base/FileDescriptor.h"

ErrorOr<std::string> ReadAll(int fd, std::size_t cap) {
  const auto failed = [](int error) { return Failure::FromSystem(ExitStatus::GenerationFailed, "read", error); };
  struct _stat64 status;
  if (_fstat64(fd, &status) != 0) return failed(errno);
  if ((status.st_mode & _S_IFMT) == _S_IFDIR) return failed(EISDIR);
  const bool regular = (status.st_mode & _S_IFMT) == _S_IFREG;
  // A regular file is read in one go of its size, and one byte more shows that it grew.
  const std::size_t expected = regular ? std::size_t(status.st_size) : 0;
  if (expected > cap) return failed(EFBIG);
  // The buffer never grows past one byte more than the cap, which shows that there is more.
  const std::size_t limit = cap < std::numeric_limits<std::size_t>::max() ? cap + 1 : cap;
  std::string bytes(regular ? expected + 1 : std::min(std::size_t(64) << 10, limit), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > cap) return failed(EFBIG);
      bytes.resize(bytes.size() > limit / 2 ? limit : bytes.size() * 2);
    }
    const unsigned chunk = unsigned(std::min<std::size_t>(bytes.size() - filled, INT_MAX));
    const int n = _read(fd, bytes.data() + filled, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    if (n == 0) break;
    filled += std::size_t(n);
  }
  if (filled > cap) return failed(EFBIG);
  bytes.resize(filled);
  return bytes;
}

ErrorOr<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const auto failed = [&](int error) {
    const std::u8string shown = path.u8string();
    return Failure::FromSystem(ExitStatus::GenerationFailed,
                               "cannot read " + std::string(shown.begin(), shown.end()), error);
  };
  // _wopen refuses a folder with EACCES; the reason says what it is, as elsewhere.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return failed(EISDIR);
  const FileDescriptor in(_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
  if (!in.IsOpen()) return failed(errno);
  ErrorOr<std::string> bytes = ReadAll(in.Get());
  if (!bytes) return failed(bytes.Error().systemError);
  return bytes;
}
