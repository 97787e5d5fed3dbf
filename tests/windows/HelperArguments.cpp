// The helper's arguments on Windows: the command line read by CommandLineToArgvW, and standard
// streams in binary mode.
#include "tests/host/HelperArguments.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

std::vector<std::string> HelperArguments(int, char**) {
  for (const int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> words;
  for (int i = 1; i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, nullptr, 0, nullptr, nullptr);
    std::string word(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, word.data(), size, nullptr, nullptr);
    word.pop_back();  // the NUL
    words.push_back(word);
  }
  LocalFree(arguments);
  return words;
}
