// The standard descriptors on Windows: each closed one opened on NUL, and all three in binary
// mode, so "\n" stays "\n" as on Linux; output and errors that go to a console go out as wide
// characters.
#include "host/app/StandardStreams.h"

#include <fcntl.h>
#include <io.h>

#include <initializer_list>
#include <iostream>

#include "host/base/windows/ConsoleText.h"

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
  // They live as long as the streams, to the end of the program.
  const struct {
    int fd;
    std::ostream& stream;
  } outputs[] = {{1, std::cout}, {2, std::cerr}};
  for (const auto& [fd, stream] : outputs) {
    const HANDLE handle = HANDLE(_get_osfhandle(fd));
    if (IsConsole(handle)) stream.rdbuf(new ConsoleBuffer(handle));
  }
}
