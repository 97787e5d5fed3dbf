// Pausing the writer for tests of races.
#include "host/writing/MovePause.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/writing/FileDescriptor.h"

void MovePause::Wait() {
  const char* fifo = std::getenv(kVariable);
  if (fifo == nullptr || *fifo == '\0') return;
  const FileDescriptor in(open(fifo, O_RDONLY | O_CLOEXEC));
  if (!in.IsOpen()) return;
  char buffer[64];
  for (ssize_t n; (n = read(in.Get(), buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno != EINTR) return;
  }
}
