// Text for a Windows console: the program's UTF-8 written as wide characters, which a console
// shows whatever its code page; files and pipes take the bytes as they are.
#pragma once

#include <windows.h>

#include <streambuf>
#include <string>

// Whether `handle` is a console's screen buffer.
bool IsConsole(HANDLE handle);

// A stream buffer that writes UTF-8 to a console with WriteConsoleW; the start of a character
// split between two writes waits for its end.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : m_console(console) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;

 private:
  bool WriteWhole();

  HANDLE m_console;
  std::string m_pending;
};
