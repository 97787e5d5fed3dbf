// The standard descriptors on Windows: each closed one opened on NUL, and all three in binary
// mode, so "\n" stays "\n" as on Linux.
#include "host/app/StandardStreams.h"

#include <fcntl.h>
#include <io.h>

#include <initializer_list>

// A closed one is opened on NUL the wrong way round, so that reading or writing it fails as it
// would have.
void PrepareStandardStreams() {
  for (const int fd : {0, 1, 2}) {
    if (_get_osfhandle(fd) < 0) {
      const int opened = _wopen(L"NUL", fd == 0 ? _O_WRONLY : _O_RDONLY);
      if (opened >= 0 && opened != fd) {
        _dup2(opened, fd);
        _close(opened);
      }
    }
    _setmode(fd, _O_BINARY);
  }
}
