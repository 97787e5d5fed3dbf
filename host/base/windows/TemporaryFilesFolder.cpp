// The folder for temporary files on Windows: the one GetTempPathW gives (TMP, TEMP, ...).
#include "host/base/TemporaryFilesFolder.h"

#include <windows.h>

#include <string>

#include "host/base/SystemError.h"

namespace fs = std::filesystem;

ErrorOr<fs::path> TemporaryFilesFolder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) {
    return Failure::FromSystem(ExitStatus::GenerationFailed, "no folder for temporary files", LastSystemError());
  }
  const fs::path path(std::wstring(folder, length));
  const std::u8string shown = path.u8string();
  const std::string doing = "no folder for temporary files (" + std::string(shown.begin(), shown.end()) + ")";
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failure::FromSystem(ExitStatus::GenerationFailed, doing, LastSystemError());
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Failure(ExitStatus::GenerationFailed, doing + ": it is not a folder");
  return path;
}
