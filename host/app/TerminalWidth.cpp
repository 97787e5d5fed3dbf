// The width of the terminal on a descriptor, from the terminal driver.
#include <sys/ioctl.h>
#include <unistd.h>

#include "host/app/WrappedText.h"

std::size_t TerminalWidth(int fd) {
  winsize size{};
  if (isatty(fd) && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kWidthWithoutTerminal;
}
