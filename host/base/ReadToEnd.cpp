// Reading a descriptor to its end under a cap.
#include "host/base/ReadToEnd.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "host/base/SystemError.h"

ErrorOr<std::string> ReadToEnd(int fd, std::size_t cap, std::optional<std::size_t> regularSize, ReadOnce read) {
  const auto failed = [](int error) { return Failure::FromSystem(ExitStatus::GenerationFailed, "read", ErrnoCode(error)); };
  if (regularSize && *regularSize > cap) return failed(EFBIG);
  // The buffer never grows past one byte more than the cap, which shows that there is more.
  const std::size_t limit = cap < std::numeric_limits<std::size_t>::max() ? cap + 1 : cap;
  std::string bytes(regularSize ? *regularSize + 1 : std::min(std::size_t(64) << 10, limit), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > cap) return failed(EFBIG);
      bytes.resize(bytes.size() > limit / 2 ? limit : bytes.size() * 2);
    }
    const long n = read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    if (n == 0) break;
    filled += std::size_t(n);
  }
  if (filled > cap) return failed(EFBIG);
  bytes.resize(filled);
  return bytes;
}
