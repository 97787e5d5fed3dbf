// Finding the wizard module beside the program: the build tree and the installed folder keep
// them together.
#include "host/base/ModuleLocation.h"

#include <windows.h>

#include <string>

std::filesystem::path ModuleFolder() {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
    if (length == 0) return ".";
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  return std::filesystem::path(program).parent_path();
}

std::string DefaultModulePath() {
  const std::u8string path = (ModuleFolder() / kModuleFileName).u8string();
  return std::string(path.begin(), path.end());
}
