// The standard descriptors on Linux: each closed one opened on /dev/null.
#include "host/app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>

// Each is opened on /dev/null the wrong way round, so that reading or writing it fails as it
// would have.
void PrepareStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}
