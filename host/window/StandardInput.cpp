// A console or a terminal's pipe on standard input.
#include "host/window/StandardInput.h"

#include <string_view>

namespace {

// The terminals of Cygwin and MSYS2 are named pipes "\cygwin-KEY-ptyN-from-master" and
// "\msys-KEY-ptyN-from-master".
bool IsTerminalPipe(HANDLE input) {
  if (::GetFileType(input) != FILE_TYPE_PIPE) return false;
  // FILE_NAME_INFO ends in a one-element name array, so the buffer adds room for MAX_PATH
  // characters behind it; a name that doesn't fit fails the call and counts as no terminal.
  alignas(FILE_NAME_INFO) char buffer[sizeof(FILE_NAME_INFO) + MAX_PATH * sizeof(WCHAR)] = {};
  if (!::GetFileInformationByHandleEx(input, FileNameInfo, buffer, sizeof buffer)) return false;
  const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer);
  // FileNameLength counts bytes and no terminator is promised: 52 bytes make a view of 26
  // characters.
  const std::wstring_view name(info->FileName, info->FileNameLength / sizeof(WCHAR));
  const bool runtime = name.starts_with(L"\\cygwin-") || name.starts_with(L"\\msys-");
  const std::size_t pty = name.find(L"-pty");
  // The npos test must come before substr, which throws for a start past the end.
  return runtime && pty != std::wstring_view::npos && name.substr(pty).find(L"-from-master") != std::wstring_view::npos;
}

}  // namespace

bool PersonAtInput(HANDLE input) {
  // GetStdHandle gives null when the program has no standard input and INVALID_HANDLE_VALUE on
  // failure.
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  return ::GetConsoleMode(input, &mode) != 0 || IsTerminalPipe(input);
}

bool PersonAtStandardInput() { return PersonAtInput(::GetStdHandle(STD_INPUT_HANDLE)); }
