// Locking a folder with flock on an open descriptor of it.
#include "host/writing/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/base/CancelSignals.h"

namespace fs = std::filesystem;

// The lock belongs to the open descriptor in m_folder and lasts as long as that stays open.
// O_CLOEXEC keeps programs started meanwhile from inheriting it, and O_NOFOLLOW refuses a symbolic
// link in the folder's place.
FolderLock::FolderLock(const fs::path& folder, const std::function<void(const std::string&)>& waiting)
    : m_folder(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
  const std::string shown = ShownPath(folder).string();
  if (!m_folder.IsOpen()) {
    throw HostError(ExitStatus::InputRefused, "cannot lock " + shown + ": " + std::strerror(errno));
  }
  // Tried without blocking first, so that `waiting` is told only when there is a holder to wait
  // for.
  if (flock(m_folder.Get(), LOCK_EX | LOCK_NB) == 0) return;
  if (errno != EWOULDBLOCK) {
    throw HostError(ExitStatus::InputRefused, "cannot lock " + shown + ": " + std::strerror(errno));
  }
  if (waiting) waiting("waiting for another run that writes into " + shown);
  const CancelSignals::Deferral deferral;
  while (flock(m_folder.Get(), LOCK_EX) != 0) {
    // A signal ends the blocking flock with EINTR; unless CancelIfArrived throws, the lock is
    // asked for again.
    if (errno != EINTR) throw HostError(ExitStatus::InputRefused, "cannot lock " + shown + ": " + std::strerror(errno));
    CancelSignals::CancelIfArrived();
  }
}

bool FolderLock::IsHeld(const fs::path& path) {
  const FileDescriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // A shared lock conflicts only with an exclusive one, so simultaneous checks don't mistake each
  // other for a run.
  return folder.IsOpen() && flock(folder.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

bool FolderLock::LockOpenFolder(int folder) { return flock(folder, LOCK_EX | LOCK_NB) == 0; }
