// The writer's calls of the file system on Unix: file descriptors of folders and the *at calls
// relative to them, renameat2 for moves that replace nothing and exchanges, flock for locks.
#include "host/base/OpenFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/base/SystemError.h"
#include "host/base/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// O_DIRECTORY makes opening anything but a folder fail, and O_CLOEXEC keeps the descriptor out of
// programs this one executes.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Reads the error the last system call left, so it must come right after the failed call, before
// another can overwrite it.
Failure Failed(const char* call) { return Failure::FromSystem(ExitStatus::GenerationFailed, call, LastSystemError()); }

// Link can come only from a status taken without following links; Missing is IdentityOf's to give,
// since a mode exists only for an entry that does.
EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Link;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return EntryKind::Device;
  if (S_ISFIFO(mode)) return EntryKind::Fifo;
  if (S_ISSOCK(mode)) return EntryKind::Socket;
  return EntryKind::Other;
}

// `status` is read only when `result` is 0, as a failed call leaves it unset. ENOENT is an answer,
// kind Missing; any other error is a failure.
ErrorOr<EntryIdentity> IdentityOf(int result, const struct stat& status) {
  if (result != 0) {
    if (errno == ENOENT) return EntryIdentity{};
    return Failed("stat");
  }
  EntryIdentity identity;
  identity.kind = KindOf(status.st_mode);
  // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
  identity.mode = std::uint32_t(status.st_mode & 07777);
  identity.group = std::uint32_t(status.st_gid);
  identity.size = std::uint64_t(status.st_size);
  // Nanoseconds in one number, so that two writes within a second still differ: 2 s and 5 ns give
  // 2000000005.
  identity.modified = std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  identity.device = std::uint64_t(status.st_dev);
  identity.inode = std::uint64_t(status.st_ino);
  return identity;
}

int Fd(const OpenFolder& folder) { return int(folder.Handle().Get()); }

ErrorOr<void> Renamed(int result) {
  if (result != 0) return Failed("rename");
  return {};
}

}  // namespace

// With `followLink`, a link that leads nowhere counts as Missing; without it, the link itself is
// described.
ErrorOr<EntryIdentity> IdentityAt(const fs::path& path, bool followLink) {
  struct stat status;
  return IdentityOf(followLink ? stat(path.c_str(), &status) : lstat(path.c_str(), &status), status);
}

ErrorOr<fs::path> LinkTarget(const fs::path& path) {
  std::error_code error;
  fs::path target = fs::read_symlink(path, error);
  if (error) return Failure::FromSystem(ExitStatus::GenerationFailed, "readlink", error);
  return target;
}

// Adding an entry takes write and search permission together. AT_EACCESS asks for the effective
// user, as the later calls will be judged, not the real one.
ErrorOr<void> CheckCanAddEntries(const fs::path& folder) {
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return Failed("access");
  return {};
}

std::size_t NameLength(std::string_view name) { return name.size(); }

const char* NameLengthUnit() { return "bytes"; }

std::optional<std::string> NameTheSystemChanges(std::string_view) { return std::nullopt; }

const char* KeptModeName() { return "mode"; }

// flock locks the folder itself: nothing is made inside it.
bool IsLockEntryName(std::string_view) { return false; }

ErrorOr<bool> OpenFolder::IsOpenElsewhere(const std::string&) const { return false; }

// O_NOFOLLOW guards only the last part of `path`; links in the folders before it are still
// followed.
ErrorOr<OpenFolder> OpenFolder::Open(const fs::path& path, bool followLink) {
  const int fd = open(path.c_str(), kFolderFlags | (followLink ? 0 : O_NOFOLLOW));
  if (fd < 0) return Failed("open");
  return OpenFolder(SystemHandle(fd));
}

ErrorOr<OpenFolder> OpenFolder::OpenBelow(const std::string& name) const {
  const int fd = openat(Fd(*this), name.c_str(), kFolderFlags | O_NOFOLLOW);
  if (fd < 0) return Failed("open");
  return OpenFolder(SystemHandle(fd));
}

ErrorOr<std::vector<std::string>> OpenFolder::List() const {
  // The stream takes a descriptor of its own, which closedir closes.
  const int copy = dup(Fd(*this));
  // Once fdopendir succeeds the stream owns `copy`; when it fails, `copy` is still this function's
  // to close.
  DIR* stream = copy < 0 ? nullptr : fdopendir(copy);
  if (stream == nullptr) {
    // Built before close, which may change errno.
    const Failure failure = Failed("opendir");
    if (copy >= 0) close(copy);
    return failure;
  }
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error; only an errno cleared beforehand tells
  // them apart.
  errno = 0;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // Saved before closedir can overwrite it. On an error the names read so far are dropped, so a
  // partial list is never returned.
  const int error = errno;
  closedir(stream);
  if (error != 0) return Failure::FromSystem(ExitStatus::GenerationFailed, "readdir", ErrnoCode(error));
  return names;
}

ErrorOr<EntryIdentity> OpenFolder::Identity(const std::string& name) const {
  struct stat status;
  return IdentityOf(fstatat(Fd(*this), name.c_str(), &status, AT_SYMLINK_NOFOLLOW), status);
}

ErrorOr<std::string> OpenFolder::ReadBytes(const std::string& name, std::size_t cap) const {
  const SystemHandle in(openat(Fd(*this), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in.IsOpen()) return Failed("open");
  return ReadAll(int(in.Get()), cap);
}

ErrorOr<SystemHandle> OpenFolder::CreateNewFile(const std::string& name) const {
  // O_EXCL makes the check and the creation one step, and a link at the name counts as taken even
  // if it leads nowhere. The umask narrows 0666: with 022 the file gets 0644.
  const int fd = openat(Fd(*this), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Failed("open");
  return SystemHandle(fd);
}

ErrorOr<void> OpenFolder::MakeFolder(const std::string& name, bool privateToUser) const {
  if (mkdirat(Fd(*this), name.c_str(), privateToUser ? 0700 : 0777) != 0) return Failed("mkdir");
  return {};
}

ErrorOr<void> OpenFolder::KeepMode(const std::string& name, const EntryIdentity& replaced) const {
  // The group first (a change of owner clears set-id bits); one this user is no member of stays
  // the user's.
  if (fchownat(Fd(*this), name.c_str(), uid_t(-1), gid_t(replaced.group), AT_SYMLINK_NOFOLLOW) != 0 &&
      errno != EPERM) {
    return Failed("chown");
  }
  // Sets the mode exactly, whatever the umask took away when the entry was created.
  if (fchmodat(Fd(*this), name.c_str(), mode_t(replaced.mode), 0) != 0) return Failed("chmod");
  return {};
}

ErrorOr<void> OpenFolder::Remove(const std::string& name) const {
  // A file or a link goes at the first call; a folder, which unlink refuses (EISDIR, or EPERM
  // as POSIX has it), at the second.
  if (unlinkat(Fd(*this), name.c_str(), 0) == 0) return {};
  // Kept because the second unlinkat overwrites errno, and the first reason may be the one to
  // report.
  const int refused = errno;
  if (refused != EISDIR && refused != EPERM) return Failed("unlink");
  if (unlinkat(Fd(*this), name.c_str(), AT_REMOVEDIR) == 0) return {};
  if (errno == ENOTDIR) errno = refused;  // not a folder: unlink's own reason stands
  return Failed("unlink");
}

ErrorOr<void> OpenFolder::RemoveEmptyFolder(const std::string& name) const {
  // AT_REMOVEDIR makes this an rmdir, so the system itself refuses a folder that is not empty,
  // with no listing beforehand that could go stale.
  if (unlinkat(Fd(*this), name.c_str(), AT_REMOVEDIR) != 0) return Failed("rmdir");
  return {};
}

ErrorOr<void> OpenFolder::Flush() const { return FlushToDisk(m_handle); }

ErrorOr<std::optional<SystemHandle>> OpenFolder::Lock(bool wait) const {
  // A descriptor of its own, so the lock ends when it is closed and with nothing else.
  SystemHandle lock(openat(Fd(*this), ".", kFolderFlags));
  if (!lock.IsOpen()) return Failed("open");
  // flock belongs to the open file, not the process, so a second Lock of this folder conflicts
  // even within one run. Without `wait`, LOCK_NB turns a held lock into EWOULDBLOCK at once.
  if (flock(int(lock.Get()), LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return std::optional<SystemHandle>(std::move(lock));
  // Held elsewhere or interrupted while waiting: both give an empty optional, not a failure.
  if (errno == EWOULDBLOCK || errno == EINTR) return std::optional<SystemHandle>();
  return Failed("flock");
}

bool OpenFolder::LockIsHeld() const {
  const SystemHandle probe(openat(Fd(*this), ".", kFolderFlags));
  // A shared request is refused while Lock's exclusive one stands, this process's own included. If
  // granted, it ends as `probe` closes. A folder that cannot be opened counts as not held.
  return probe.IsOpen() && flock(int(probe.Get()), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

ErrorOr<void> MoveWithoutReplacing(const OpenFolder& from, const std::string& fromName, const OpenFolder& to,
                                   const std::string& toName) {
  // RENAME_NOREPLACE has the kernel check and move in one step, so nothing can appear at `toName`
  // in between.
  return Renamed(renameat2(Fd(from), fromName.c_str(), Fd(to), toName.c_str(), RENAME_NOREPLACE));
}

ErrorOr<void> MoveReplacing(const OpenFolder& from, const std::string& fromName, const OpenFolder& to,
                            const std::string& toName) {
  // The replacement is atomic: whoever opens `toName` finds the old entry or the new one, never
  // none.
  return Renamed(renameat(Fd(from), fromName.c_str(), Fd(to), toName.c_str()));
}

ErrorOr<void> Exchange(const OpenFolder& one, const std::string& oneName, const OpenFolder& other,
                       const std::string& otherName, const OpenFolder&, const std::string&) {
  // Both entries must exist. The swap is one step, so the spare folder and name go unused here.
  return Renamed(renameat2(Fd(one), oneName.c_str(), Fd(other), otherName.c_str(), RENAME_EXCHANGE));
}
