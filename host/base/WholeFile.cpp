// Reading a file whole with open and read.
#include "host/base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/base/FileDescriptor.h"

ErrorOr<std::string> ReadAll(int fd, std::size_t cap) {
  const auto failed = [](int error) { return Failure::FromSystem(ExitStatus::GenerationFailed, "read", error); };
  struct stat status;
  if (fstat(fd, &status) != 0) return failed(errno);
  // A regular file is read in one go of its size, and one byte more shows that it grew.
  const std::size_t expected = S_ISREG(status.st_mode) ? std::size_t(status.st_size) : 0;
  if (expected > cap) return failed(EFBIG);
  // The buffer never grows past one byte more than the cap, which shows that there is more.
  const std::size_t limit = cap < std::numeric_limits<std::size_t>::max() ? cap + 1 : cap;
  std::string bytes(S_ISREG(status.st_mode) ? expected + 1 : std::min(std::size_t(64) << 10, limit), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > cap) return failed(EFBIG);
      bytes.resize(bytes.size() > limit / 2 ? limit : bytes.size() * 2);
    }
    const ssize_t n = read(fd, bytes.data() + filled, bytes.size() - filled);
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
    return Failure::FromSystem(ExitStatus::GenerationFailed, "cannot read " + path.string(), error);
  };
  const FileDescriptor in(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.IsOpen()) return failed(errno);
  ErrorOr<std::string> bytes = ReadAll(in.Get());
  if (!bytes) return failed(bytes.Error().systemError);
  return bytes;
}
