// Handles of the system's: closing, writing and flushing them.
#include "host/base/SystemHandle.h"

#include <windows.h>

#include <algorithm>

#include "host/base/SystemError.h"
#include "host/base/windows/CrashPoint.h"
#include "host/base/windows/WindowsError.h"

void SystemHandle::Close() {
  if (m_value != kNone) CloseHandle(HANDLE(m_value));
  m_value = kNone;
}

namespace {

// Whether the handle is the process's standard output or error, whose writes change no file of the writer's.
bool IsStandardStream(std::intptr_t handle) {
  return HANDLE(handle) == GetStdHandle(STD_OUTPUT_HANDLE) || HANDLE(handle) == GetStdHandle(STD_ERROR_HANDLE);
}

}  // namespace

ErrorOr<void> WriteAllTo(std::intptr_t handle, std::string_view bytes) {
  if (!IsStandardStream(handle)) PassMutatingCall("write");
  while (!bytes.empty()) {
    const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(HANDLE(handle), bytes.data(), chunk, &written, nullptr)) {
      return Failure::FromSystem(ExitStatus::GenerationFailed, "write", LastSystemError());
    }
    // A write that took nothing would be tried for ever.
    if (written == 0) return Failure::FromSystem(ExitStatus::GenerationFailed, "write", WindowsError(ERROR_WRITE_FAULT));
    bytes.remove_prefix(written);
  }
  return {};
}

// Windows flushes one file at a time.
ErrorOr<bool> FlushFileSystemOf(std::intptr_t) { return false; }

// Only a file on a disk is flushed: a console or a pipe cannot be, and a folder's names are
// committed by the file system's own log (the system flushes a folder only through a handle
// opened for writing, which the writer's folders are not).
ErrorOr<void> FlushToDiskOf(std::intptr_t handle) {
  if (GetFileType(HANDLE(handle)) != FILE_TYPE_DISK) return {};
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(HANDLE(handle), &information) &&
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {};
  }
  PassMutatingCall("fsync");
  if (!FlushFileBuffers(HANDLE(handle))) {
    return Failure::FromSystem(ExitStatus::GenerationFailed, "fsync", LastSystemError());
  }
  return {};
}
