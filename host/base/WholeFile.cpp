// Reading a file whole with open and read.
#include "host/base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/base/FileDescriptor.h"

ErrorOr<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const auto failed = [&](int error) {
    return Failure::FromSystem(ExitStatus::GenerationFailed, "cannot read " + path.string(), error);
  };
  const FileDescriptor in(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.IsOpen()) return failed(errno);
  struct stat status;
  if (fstat(in.Get(), &status) != 0) return failed(errno);
  // A regular file is read in one go of its size, and one byte more shows that it grew.
  std::string bytes(S_ISREG(status.st_mode) ? std::size_t(status.st_size) + 1 : std::size_t(64) << 10, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = read(in.Get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    if (n == 0) break;
    filled += std::size_t(n);
  }
  bytes.resize(filled);
  return bytes;
}
