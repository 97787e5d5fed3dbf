// The width of the console window on a descriptor, from the console's screen buffer.
#include <io.h>
#include <windows.h>

#include "host/app/WrappedText.h"

std::size_t TerminalWidth(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  const HANDLE handle = HANDLE(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(handle, &info)) return kWidthWithoutTerminal;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? std::size_t(columns) : kWidthWithoutTerminal;
}
