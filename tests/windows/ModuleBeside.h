// Where the Windows tests find the module: tidewell.awx beside the test program, as the build
// puts it.
#pragma once

#include <string>

#include "platform/win32/Win32.h"

inline std::wstring ModuleBesideTheProgram() {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring path = program;
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"tidewell.awx";
}
