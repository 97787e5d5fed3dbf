// Locking a folder with a lock file in it that no other open can share.
#include "host/writing/FolderLock.h"

#include <io.h>

#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/writing/windows/SystemFiles.h"

namespace fs = std::filesystem;

namespace {

// How long a waiting run sleeps between attempts: the holder's end gives no signal to wait on.
constexpr DWORD kRetryMilliseconds = 50;

[[noreturn]] void CannotLock(const std::string& shown, const std::string& reason) {
  throw HostError(ExitStatus::InputRefused, "cannot lock " + shown + ": " + reason);
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder, const std::function<void(const std::string&)>& waiting) {
  const std::string shown = Utf8Of(ShownPath(folder));
  const EntryAtPath entry = EntryAt(folder);
  if (!entry.exists) CannotLock(shown, ReasonOf(ERROR_PATH_NOT_FOUND));
  if (entry.IsLink()) CannotLock(shown, "it is a link, and links are not followed");
  if (!entry.IsFolder()) CannotLock(shown, ReasonOf(ERROR_DIRECTORY));
  DWORD error = 0;
  HANDLE file = TryLockFolder(folder, error);
  if (file == INVALID_HANDLE_VALUE && error == ERROR_SHARING_VIOLATION) {
    if (waiting) waiting("waiting for another run that writes into " + shown);
    const CancelSignals::Deferral deferral;
    // A lock file that its holder just closed can still be on its way out: access is denied
    // to it until it is gone.
    while (file == INVALID_HANDLE_VALUE && (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED)) {
      CancelSignals::CancelIfArrived();
      Sleep(kRetryMilliseconds);
      file = TryLockFolder(folder, error);
    }
  }
  if (file == INVALID_HANDLE_VALUE) CannotLock(shown, ReasonOf(error));
  // The descriptor owns the handle now: closing it releases the lock and removes the file.
  m_folder = FileDescriptor(_open_osfhandle(intptr_t(file), 0));
  if (!m_folder.IsOpen()) {
    CloseHandle(file);
    CannotLock(shown, ReasonOf(ERROR_TOO_MANY_OPEN_FILES));
  }
}

bool FolderLock::IsHeld(const fs::path& path) { return FolderLockIsHeld(path); }
