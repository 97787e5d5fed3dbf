// An exclusive lock on a project folder, held from before anything of the project is read to the
// end of the run, so that two runs never plan on what the other is about to move.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "host/base/FileDescriptor.h"

class FolderLock {
 public:
  // Waits for the lock when another run holds it, after telling `waiting`. Throws HostError
  // (input refused) when the folder cannot be opened, (cancelled) on a signal while waiting.
  FolderLock(const std::filesystem::path& folder, const std::function<void(const std::string&)>& waiting);

  // Whether a run holds the lock of the folder or staging folder `path` now (a staging folder
  // whose run is alive is not left over).
  static bool IsHeld(const std::filesystem::path& path);
  // Locks the open folder `folder` for as long as that descriptor stays open; false on failure.
  static bool LockOpenFolder(int folder);

 private:
  FileDescriptor m_folder;
};
