// An exclusive lock on a project folder, held from before anything of the project is read to the
// end of the run, so that two runs never plan on what the other is about to move. The system's
// lock is OpenFolder's (flock on Unix, a lock file on Windows); waiting for it is the same here on
// both.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "host/base/Failure.h"
#include "host/base/OpenFolder.h"

class FolderLock {
 public:
  // Waits for the lock when another run holds it, after telling `waiting`. Throws HostError
  // (input refused) when the folder cannot be opened or locked, (cancelled) on a signal while
  // waiting.
  FolderLock(const std::filesystem::path& folder, const std::function<void(const std::string&)>& waiting);
  // The lock of the open `folder`, which messages call `shown`, waited for in the same way.
  FolderLock(const OpenFolder& folder, const std::string& shown, const std::function<void(const std::string&)>& waiting);

  // Whether a run holds the lock of the folder or staging folder `path` now (a staging folder
  // whose run is alive is not left over).
  static bool IsHeld(const std::filesystem::path& path);
  // Locks `folder`, a folder of this run's own that no other run waits for, for as long as the
  // lock lives; fails with the system's reason.
  static ErrorOr<FolderLock> LockOwnFolder(const OpenFolder& folder);

 private:
  explicit FolderLock(SystemHandle lock) : m_lock(std::move(lock)) {}

  SystemHandle m_lock;
};
