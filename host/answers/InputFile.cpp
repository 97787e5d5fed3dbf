// Reading input files: one read of the size fstat gives for a regular file, reads up to the
// cap for a pipe or a device.
#include "host/answers/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/base/FileDescriptor.h"
#include "host/base/HostError.h"

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw HostError(ExitStatus::UsageError, message); }

std::string TooLarge(const std::string& what, const std::string& shown) {
  return "the " + what + " " + shown + " is larger than " + std::to_string(kMaxInputFileBytes >> 20) + " MiB";
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::string FileLine(const std::string& file, int line) { return file + ":" + std::to_string(line); }

std::string ReadInputFile(const std::string& path, const std::string& what, bool standardInput) {
  const std::string shown = standardInput ? "on standard input" : path;
  const FileDescriptor opened(standardInput ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!standardInput && !opened.IsOpen()) Refuse("cannot read the " + what + " " + shown + ": " + std::strerror(errno));
  const int fd = standardInput ? STDIN_FILENO : opened.Get();
  const auto fail = [&](int error) {
    if (error == EBADF && standardInput) Refuse("cannot read the " + what + " on standard input: it is closed");
    Refuse("cannot read the " + what + " " + shown + ": " + std::strerror(error));
  };
  struct stat status;
  if (fstat(fd, &status) != 0) fail(errno);
  if (S_ISDIR(status.st_mode)) Refuse("cannot read the " + what + " " + shown + ": it is a folder, not a file");
  // A regular file is read in one go of its size, and one byte more shows that it grew.
  const std::size_t expected = S_ISREG(status.st_mode) ? std::size_t(status.st_size) : 0;
  if (expected > kMaxInputFileBytes) Refuse(TooLarge(what, shown));
  std::string bytes(S_ISREG(status.st_mode) ? expected + 1 : std::size_t(64) << 10, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > kMaxInputFileBytes) Refuse(TooLarge(what, shown));
      bytes.resize(std::min(bytes.size() * 2, kMaxInputFileBytes + 1));
    }
    const ssize_t n = read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) break;
    filled += std::size_t(n);
  }
  if (filled > kMaxInputFileBytes) Refuse(TooLarge(what, shown));
  bytes.resize(filled);
  return bytes;
}
