// Locking a folder, and waiting for another run's lock on it.
#include "host/writing/FolderLock.h"

#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/base/ShownPath.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void CannotLock(const std::string& shown, const Failure& failure) {
  throw HostError(ExitStatus::InputRefused, "cannot lock " + shown + ": " + failure.SystemReason());
}

OpenFolder Opened(const fs::path& folder) {
  ErrorOr<OpenFolder> opened = OpenFolder::Open(folder);
  if (!opened) CannotLock(MessagePath(ShownPath(folder)), opened.Error());
  return std::move(opened).ReleaseValue();
}

}  // namespace

// The opened folder is a temporary that is gone once the delegated constructor returns; what the
// object keeps is the handle in m_lock.
FolderLock::FolderLock(const fs::path& folder, const std::function<void(const std::string&)>& waiting)
    : FolderLock(Opened(folder), MessagePath(ShownPath(folder)), waiting) {}

FolderLock::FolderLock(const OpenFolder& folder, const std::string& shown,
                       const std::function<void(const std::string&)>& waiting) {
  // An error means the lock could not be tried; a success without a handle means another run holds
  // it, and only that case calls `waiting`.
  ErrorOr<std::optional<SystemHandle>> lock = folder.Lock(false);
  if (lock && !lock.Value()) {
    if (waiting) waiting("waiting for another run that writes into " + shown);
    const CancelSignals::Deferral deferral;
    // A try that comes back without a handle goes round again, looking for a signal first; an
    // error ends the loop and is thrown below.
    while (lock && !lock.Value()) {
      CancelSignals::CancelIfArrived();
      lock = folder.Lock(true);
    }
  }
  if (!lock) CannotLock(shown, lock.Error());
  m_lock = std::move(*lock.Value());
}

bool FolderLock::IsHeld(const fs::path& path) {
  const ErrorOr<OpenFolder> folder = OpenFolder::Open(path);
  // Also false when the folder cannot be opened, so a missing path counts as not held.
  return folder && folder.Value().LockIsHeld();
}

ErrorOr<FolderLock> FolderLock::LockOwnFolder(const OpenFolder& folder) {
  std::optional<SystemHandle> lock = TRY(folder.Lock(false));
  // A lock held elsewhere becomes a failure at once here, where the constructors would wait.
  if (!lock) return Failure(ExitStatus::GenerationFailed, "another run holds it");
  return FolderLock(std::move(*lock));
}
