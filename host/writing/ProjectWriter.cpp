// Writing a project through a staging folder.
#include "host/writing/ProjectWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "host/base/CancelSignals.h"
#include "host/base/FileDescriptor.h"
#include "host/base/HostError.h"
#include "host/base/WholeFile.h"
#include "host/writing/FolderLock.h"
#include "host/writing/MovePause.h"
#include "host/writing/StagingNames.h"
#include "host/writing/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& message) { throw HostError(ExitStatus::GenerationFailed, message); }

std::string Reason(int error) { return std::strerror(error); }

// `name` is taken relative to the open folder `at`, or to the working directory with AT_FDCWD.
// O_NOFOLLOW guards the last component only, which is why OpenedTree opens a path one part at a
// time.
FileDescriptor OpenFolder(int at, const std::string& name) {
  return FileDescriptor(openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The staging folders in `folder` whose marker names `destination` and whose run has ended.
std::vector<fs::path> LeftoversIn(const fs::path& folder, const std::string& destination) {
  // A folder that cannot be listed yields what was found so far and no error, since the result
  // only feeds warnings and the names left out of the count.
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    // The name is tested first, so the marker is read and the lock tried only for entries that
    // look like staging folders. A held lock means the run is still alive.
    if (IsStagingFolderName(entry->path().filename().string()) && StagingMarkerOf(entry->path()) == destination &&
        !FolderLock::IsHeld(entry->path())) {
      found.push_back(entry->path());
    }
  }
  return found;
}

// The entries of an open folder other than the staging folders in `ignored`; errno on failure.
int CountEntries(int folder, const std::set<std::string>& ignored, std::size_t& count) {
  // closedir closes the descriptor it was given, so the stream gets a duplicate and the caller's
  // stays open. The two share one read position, so `folder` must be freshly opened and not yet
  // listed.
  const int copy = dup(folder);
  DIR* stream = copy < 0 ? nullptr : fdopendir(copy);
  if (stream == nullptr) {
    const int error = errno;
    if (copy >= 0) close(copy);
    return error;
  }
  count = 0;
  // readdir returns null both at the end and on failure, and only errno tells them apart, so it
  // has to be zero before the loop.
  errno = 0;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != ".." && !ignored.contains(std::string(name))) ++count;
  }
  const int error = errno;
  closedir(stream);
  return error;
}

// Writes a staged file; one that will replace a file is flushed to the disk first, so that a
// power loss after the move leaves the old file or the new one, never an empty one.
void WriteFile(int folder, const std::string& name, const std::string& bytes, const fs::path& shown, bool replaces) {
  // O_EXCL makes an entry that already stands under this name an error, so two project files can't
  // silently overwrite each other in the staging folder. The mode is 0666 less the umask;
  // PlanEntry later sets the old file's mode where one is replaced.
  const FileDescriptor out(openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!out.IsOpen()) Fail("cannot write " + shown.string() + ": " + Reason(errno));
  ErrorOr<void> written = WriteAll(out.Get(), bytes);
  if (written && replaces) written = FlushToDisk(out.Get());
  if (!written) Fail("cannot write " + shown.string() + ": " + written.Error().SystemReason());
}

// Whether the file `name` in `folder` holds exactly `bytes`; not following a link.
bool Holds(int folder, const std::string& name, const std::string& bytes) {
  const FileDescriptor in(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  // A file that cannot be opened or read counts as different, so in doubt the update is undone
  // rather than completed.
  if (!in.IsOpen()) return false;
  const ErrorOr<std::string> read = ReadAll(in.Get(), bytes.size());
  return read && read.Value() == bytes;
}

// The folders of one tree opened without following links, by path relative to its root.
class OpenedTree {
 public:
  // The root is stored under the empty path, which is where the recursion in Folder stops.
  explicit OpenedTree(FileDescriptor root) { m_folders.emplace("", std::move(root)); }

  // The folder, or -1 with errno set.
  int Folder(const std::vector<std::string>& parts, std::size_t count) {
    const std::string path = JoinedParts(parts, count);
    if (const auto found = m_folders.find(path); found != m_folders.end()) return found->second.Get();
    const int parent = Folder(parts, count - 1);
    if (parent < 0) return -1;
    FileDescriptor folder = OpenFolder(parent, parts[count - 1]);
    if (!folder.IsOpen()) return -1;
    return m_folders.emplace(path, std::move(folder)).first->second.Get();
  }

 private:
  std::map<std::string, FileDescriptor> m_folders;
};

// Writes the project's folders and files into an empty folder of our own; `destination` is the
// existing folder they go into (-1: a new one). Returns the folders, relative to it, where files
// will be replaced.
std::set<std::string> Stage(int root, const GeneratedProject& project, const fs::path& shownRoot, int destination) {
  std::set<std::string> replacedIn;
  // The tree closes what it holds, so it gets a duplicate and `root` stays the caller's.
  OpenedTree tree{FileDescriptor(dup(root))};
  std::set<std::string> made;  // the folders made so far, each made once
  const auto makeFolders = [&](const std::vector<std::string>& parts, std::size_t count) {
    // Parents come before children, because each folder is made inside its already opened parent:
    // for a/b the first round makes a, the second makes b in it.
    for (std::size_t i = 1; i <= count; ++i) {
      std::string path = JoinedParts(parts, i);
      if (made.contains(path)) continue;
      const int parent = tree.Folder(parts, i - 1);
      if (parent < 0 || (mkdirat(parent, parts[i - 1].c_str(), 0777) != 0 && errno != EEXIST)) {
        Fail("cannot create the folder " + (shownRoot / path).string() + ": " + Reason(errno));
      }
      made.insert(std::move(path));
    }
  };
  for (const std::string& directory : project.directories) {
    const std::vector<std::string> parts = PathParts(directory);
    makeFolders(parts, parts.size());
  }
  for (const GeneratedFile& file : project.files) {
    // Only the staging folder has been touched so far, so a cancel between two files needs no undo
    // in the destination.
    CancelSignals::CancelIfArrived();
    const std::vector<std::string> parts = PathParts(file.path);
    // The last part is the file itself, so only the parts before it become folders.
    makeFolders(parts, parts.size() - 1);
    struct stat existing;
    const bool replaces =
        destination >= 0 && fstatat(destination, file.path.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    // A file directly in the destination gives the empty string here, which FlushFolders turns
    // back into the destination itself.
    if (replaces) replacedIn.insert(fs::path(file.path).parent_path().string());
    WriteFile(tree.Folder(parts, parts.size() - 1), parts.back(), file.bytes, shownRoot / file.path, replaces);
  }
  return replacedIn;
}

// After the moves: the folders where files were replaced are flushed, so that their new entries
// reach the disk with the files.
void FlushFolders(const fs::path& destination, const std::set<std::string>& folders) {
  for (const std::string& folder : folders) {
    const fs::path path = folder.empty() ? destination : destination / folder;
    const FileDescriptor opened(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // The files are in place: a folder that cannot be flushed fails nothing.
    if (opened.IsOpen()) static_cast<void>(FlushToDisk(opened.Get()));
  }
}

// The moves that put a staged project into an existing folder, and their undo.
class MoveIntoFolder {
 public:
  // Removed files go into `removed` (the staging folder) under numbered names.
  MoveIntoFolder(FileDescriptor staged, FileDescriptor removed, FileDescriptor destination, fs::path shownDestination)
      : m_staged(std::move(staged)),
        m_removed(std::move(removed)),
        m_destination(std::move(destination)),
        m_shown(std::move(shownDestination)) {}

  // Works out every move before any is made; throws for what stands in the way.
  void Plan(const GeneratedProject& project) {
    // Only a pointer is kept, so `project` must outlive Run. Directories are planned first: a
    // missing one moves in whole, and files below it then need no move of their own.
    m_expected = &project.expected;
    for (const std::string& directory : project.directories) PlanEntry(PathParts(directory), true);
    for (const GeneratedFile& file : project.files) PlanEntry(PathParts(file.path), false);
    for (const std::string& removal : project.removals) PlanRemoval(PathParts(removal));
  }

  // Makes the moves; on any failure undoes those made and throws (Undone tells whether the
  // undo succeeded).
  void Run() {
    // The counter is also the number of moves already made, so a failure at i undoes moves 0 to
    // i-1.
    for (std::size_t i = 0; i < m_moves.size(); ++i) {
      try {
        CancelSignals::CancelIfArrived();
        MovePause::Wait();
        CancelSignals::CancelIfArrived();
      } catch (const HostError&) {
        UndoOrFail(i);
        throw;
      }
      const Move& move = m_moves[i];
      // NOREPLACE makes the kernel refuse a target that appeared after Plan, where a plain rename
      // would overwrite it. An exchange keeps the old file under the staged name, which is what
      // makes the undo and the comparison possible.
      const unsigned flags = move.exchange ? RENAME_EXCHANGE : RENAME_NOREPLACE;
      if (renameat2(move.from, move.fromName.c_str(), move.to, move.toName.c_str(), flags) == 0) {
        CheckMovedOut(move, i);
        continue;
      }
      // Saved first, because the renames of the undo may overwrite errno.
      const int error = errno;
      UndoOrFail(i);
      const fs::path target = m_shown / move.path;
      // The target was missing when Plan looked, so someone else has created it since; that is
      // reported as refused input, not as a failed generation.
      if (error == EEXIST || error == ENOTEMPTY) {
        throw HostError(ExitStatus::InputRefused, "cannot move " + move.path + " into " + m_shown.string() + ": " +
                                                      target.string() + " was created meanwhile");
      }
      Fail("cannot move " + move.path + " into " + m_shown.string() + ": " + Reason(error));
    }
  }

  bool Undone() const { return m_bUndone; }

 private:

  struct Move {
    std::string path;  // relative to the destination
    // Both descriptors are borrowed from the opened trees or m_removed, so a Move is valid only as
    // long as its MoveIntoFolder.
    int from;
    std::string fromName;
    int to;
    std::string toName;
    bool exchange;  // the target exists and is swapped with the staged entry
  };

  // A file the run read is compared, once moved out of the destination, with what was read: one
  // changed meanwhile is put back with every move made, and the run refused.
  void CheckMovedOut(const Move& move, std::size_t index);

  // Walks down from the destination's root to the first part that is missing, and plans one move
  // there. A folder that already exists in full adds no move; an existing file is exchanged.
  void PlanEntry(const std::vector<std::string>& parts, bool folder) {
    for (std::size_t i = 1; i <= parts.size(); ++i) {
      const std::string path = JoinedParts(parts, i);
      // If src is missing, src/a.c plans a move of src as a whole. src/b.c then stops here at its
      // first part, since the staged src already contains it; a second move would find nothing
      // left to move.
      if (m_movedWhole.contains(path)) return;
      const int parent = m_destinationTree.Folder(parts, i - 1);
      struct stat status;
      if (fstatat(parent, parts[i - 1].c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) Fail("cannot read " + (m_shown / path).string() + ": " + Reason(errno));
        // Missing: the staged entry moves in whole, with everything below it.
        m_moves.push_back({path, m_stagedTree.Folder(parts, i - 1), parts[i - 1], parent, parts[i - 1], false});
        m_movedWhole.insert(path);
        return;
      }
      const bool last = i == parts.size();
      // A link in the place of a file passes: the exchange swaps the link itself and leaves what
      // it points to alone. A link where a folder is needed would lead the writes elsewhere, so it
      // is refused.
      if (S_ISLNK(status.st_mode) && (!last || folder)) {
        throw HostError(ExitStatus::InputRefused, "cannot write into " + (m_shown / path).string() +
                                                      ": it is a symbolic link, and links are not followed");
      }
      if (last && !folder) {
        if (S_ISDIR(status.st_mode)) {
          Fail("cannot write " + (m_shown / path).string() + ": a folder of that name is in the way");
        }
        const int stagedParent = m_stagedTree.Folder(parts, i - 1);
        // Set on the staged file before the exchange, so the new file appears with its final mode:
        // a script with mode 0755 stays executable although it was staged with at most 0666. A
        // link has no file mode worth keeping and is skipped.
        if (!S_ISLNK(status.st_mode) && fchmodat(stagedParent, parts[i - 1].c_str(), status.st_mode & 07777, 0) != 0) {
          Fail("cannot keep the mode of " + (m_shown / path).string() + ": " + Reason(errno));
        }
        m_moves.push_back({path, stagedParent, parts[i - 1], parent, parts[i - 1], true});
        return;
      }
      if (!S_ISDIR(status.st_mode)) {
        Fail("cannot create the folder " + (m_shown / path).string() + ": a file of that name is in the way");
      }
      // Opening the folder now also stores it in the tree, so the next round gets its parent from
      // there.
      if (m_destinationTree.Folder(parts, i) < 0) {
        Fail("cannot open " + (m_shown / path).string() + ": " + Reason(errno));
      }
    }
  }

  // A file to remove is moved aside into the staging folder; a missing one needs nothing.
  void PlanRemoval(const std::vector<std::string>& parts) {
    const std::string path = JoinedParts(parts, parts.size());
    for (std::size_t i = 1; i < parts.size(); ++i) {
      struct stat status;
      const int parent = m_destinationTree.Folder(parts, i - 1);
      // When a folder on the way is missing, the file is missing too and there is nothing to
      // remove.
      if (fstatat(parent, parts[i - 1].c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) return;
      if (m_destinationTree.Folder(parts, i) < 0) {
        throw HostError(ExitStatus::InputRefused, "cannot remove " + (m_shown / path).string() + ": " +
                                                      (m_shown / JoinedParts(parts, i)).string() + " cannot be opened: " +
                                                      Reason(errno) + " (links are not followed)");
      }
    }
    const int parent = m_destinationTree.Folder(parts, parts.size() - 1);
    struct stat status;
    if (fstatat(parent, parts.back().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return;
      Fail("cannot read " + (m_shown / path).string() + ": " + Reason(errno));
    }
    if (S_ISDIR(status.st_mode)) Fail("cannot remove " + (m_shown / path).string() + ": it is a folder");
    // The direction is reversed here, out of the destination into the staging folder. The list
    // only grows, so its size gives a name not used before: with three moves planned, the file
    // becomes removed-3.
    m_moves.push_back({path, parent, parts.back(), m_removed.Get(), "removed-" + std::to_string(m_moves.size()), false});
  }

  // Reverses the first `made` moves, last one first, so that each finds the folders as its own
  // move left them. An exchange is its own inverse. It does not throw: after a failed step it goes
  // on to put back as much as it can, and Undone reports the result.
  void UndoOrFail(std::size_t made) {
    m_bUndone = true;
    for (std::size_t i = made; i-- > 0;) {
      const Move& move = m_moves[i];
      const unsigned flags = move.exchange ? RENAME_EXCHANGE : RENAME_NOREPLACE;
      if (renameat2(move.to, move.toName.c_str(), move.from, move.fromName.c_str(), flags) != 0) m_bUndone = false;
    }
  }

  FileDescriptor m_staged;
  FileDescriptor m_removed;
  FileDescriptor m_destination;
  fs::path m_shown;
  // Members are initialised in the order they are declared, so the trees must stay below the
  // descriptors they duplicate.
  OpenedTree m_stagedTree{FileDescriptor(dup(m_staged.Get()))};
  OpenedTree m_destinationTree{FileDescriptor(dup(m_destination.Get()))};
  std::vector<Move> m_moves;
  std::set<std::string> m_movedWhole;
  const std::map<std::string, std::string>* m_expected = nullptr;
  // True from the start: as long as no undo has failed, the destination counts as whole.
  bool m_bUndone = true;
};

// The comparison comes after the move because a check before it would miss a change made between
// the two. Once moved out, the old file is no longer reachable under its project path.
void MoveIntoFolder::CheckMovedOut(const Move& move, std::size_t index) {
  const auto expected = m_expected->find(move.path);
  // Paths without an expected content, such as those of new files, are not compared.
  if (expected == m_expected->end()) return;
  // An exchange left the old file where the staged one was; a removal moved it aside.
  const bool same = move.exchange ? Holds(move.from, move.fromName, expected->second)
                                  : Holds(move.to, move.toName, expected->second);
  if (same) return;
  // Move `index` itself has been made, so it counts too: a mismatch at index 2 undoes moves 2, 1
  // and 0.
  UndoOrFail(index + 1);
  throw HostError(ExitStatus::InputRefused, "cannot update " + m_shown.string() + ": " + (m_shown / move.path).string() +
                                                " was changed during the update; nothing was changed (run it again)");
}

}  // namespace

// The separators go because a path such as "out/" has an empty filename(), and CheckDestination
// needs the folder's name.
ProjectWriter::ProjectWriter(fs::path destination, bool force, Purpose purpose)
    : m_destination(WithoutTrailingSeparators(std::move(destination))), m_bForce(force), m_purpose(purpose) {}

void ProjectWriter::Refuse(const std::string& why) const {
  const char* doing = m_purpose == Purpose::Update ? "cannot update the project in " : "cannot create the project in ";
  throw HostError(ExitStatus::InputRefused, doing + m_destination.string() + ": " + why);
}

// Inspects the destination without changing it and returns warnings about leftovers. It also sets
// m_bExisted and m_leftoverNames, on which Write relies; Write calls it when nobody has, and then
// drops the warnings.
std::vector<std::string> ProjectWriter::CheckDestination() {
  const std::string name = m_destination.filename().string();
  if (name.size() > NAME_MAX) {
    Refuse("the folder's name is " + std::to_string(name.size()) + " bytes long; at most " + std::to_string(NAME_MAX) +
           " are allowed");
  }
  const std::string marked = MarkedDestination(m_destination);
  // Write stages beside a new destination but inside an existing one, so an interrupted run may
  // have left its folder in either place.
  std::vector<fs::path> leftovers = LeftoversIn(DestinationParent(m_destination), marked);
  std::error_code error;

  struct stat status;
  m_bChecked = true;
  m_bExisted = lstat(m_destination.c_str(), &status) == 0;
  // Only ENOENT means a new folder; after any other error it is unknown what stands there.
  if (!m_bExisted && errno != ENOENT) Refuse(Reason(errno));
  if (m_bExisted) {
    if (S_ISLNK(status.st_mode)) Refuse("it is a symbolic link (the project is not written through links)");
    if (!S_ISDIR(status.st_mode)) Refuse("it exists and is not a folder");
    const FileDescriptor folder = OpenFolder(AT_FDCWD, m_destination.string());
    if (!folder.IsOpen()) Refuse(Reason(errno));
    // Asks about the opened folder itself, with the effective user's rights. Creating entries in a
    // folder takes both write and search permission.
    if (faccessat(folder.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0) Refuse(Reason(errno));
    // "-o ." looks in the same folder twice.
    const std::vector<fs::path> inside = LeftoversIn(m_destination, marked);
    if (MarkedDestination(DestinationParent(m_destination)) != marked) leftovers.insert(leftovers.end(), inside.begin(), inside.end());
    // Leftovers do not make a folder count as filled, here or in Write's second count, so an
    // interrupted run does not force the user to pass --force.
    m_leftoverNames.clear();
    for (const fs::path& leftover : inside) m_leftoverNames.insert(leftover.filename().string());
    std::size_t count = 0;
    if (const int failure = CountEntries(folder.Get(), m_leftoverNames, count)) Refuse(Reason(failure));
    if (!m_bForce && count > 0) Refuse("the folder is not empty (--force writes into it anyway)");
  } else {
    // A new destination is staged in its parent and renamed there, so the parent must exist and be
    // writable.
    const fs::path parent = DestinationParent(m_destination);
    if (!fs::is_directory(parent, error)) Refuse("the folder " + parent.string() + " does not exist");
    if (access(parent.c_str(), W_OK | X_OK) != 0) Refuse("cannot write into " + parent.string() + ": " + Reason(errno));
  }
  std::vector<std::string> warnings;
  for (const fs::path& leftover : leftovers) {
    // Leftovers are reported and left in place, because they may hold the only copy of files the
    // interrupted run had replaced.
    warnings.push_back(leftover.string() + " was left by an interrupted run into " + m_destination.string() +
                       "; the files that run had not moved, and any it had replaced, are in " +
                       (leftover / kStagedFolderName).string() + ": take what you need and remove " + leftover.string());
  }
  return warnings;
}

// Stages the whole project first, plans the moves, calls `beforeMove`, and only then touches the
// destination's own files. Whatever throws before the moves leaves those as they were.
std::vector<fs::path> ProjectWriter::Write(const GeneratedProject& project, const std::function<void()>& beforeMove,
                                           const std::function<void(const std::string&)>& waiting) {
  if (!m_bChecked) CheckDestination();
  const CancelSignals::Deferral deferral;
  FileDescriptor destination;
  if (m_bExisted) {
    destination = OpenFolder(AT_FDCWD, m_destination.string());
    if (!destination.IsOpen()) Refuse("the folder cannot be opened any more: " + Reason(errno));
    // The first try does not block, so `waiting` is called only when there is a wait. With
    // m_bLockHeld set the lock is not taken again: flock ties a lock to one opening of the folder,
    // so a second opening would wait for this very process.
    if (!m_bLockHeld && flock(destination.Get(), LOCK_EX | LOCK_NB) != 0) {
      if (waiting) waiting("waiting for another run that writes into " + m_destination.string());
      while (flock(destination.Get(), LOCK_EX) != 0) {
        // A signal interrupts the wait with EINTR; if it asked for a cancel the next line ends the
        // run, otherwise the wait resumes.
        if (errno != EINTR) Fail("cannot lock " + m_destination.string() + ": " + Reason(errno));
        CancelSignals::CancelIfArrived();
      }
    }
  }
  // A rename cannot cross file systems. An existing destination may be a mount point, so staging
  // goes inside it and not beside it.
  const fs::path stagingParent = m_bExisted ? m_destination : DestinationParent(m_destination);
  TemporaryFolder staging(stagingParent / (std::string(kStagingPrefix) + "XXXXXX"));
  if (staging.Path().empty()) {
    Fail("cannot create a temporary folder in " + stagingParent.string() + ": " + staging.Error());
  }
  const FileDescriptor stagingLock = OpenFolder(AT_FDCWD, staging.Path().string());
  if (!stagingLock.IsOpen() || !FolderLock::LockOpenFolder(stagingLock.Get())) {
    Fail("cannot lock " + staging.Path().string() + ": " + Reason(errno));
  }
  std::error_code error;
  // Written only once the lock is held: LeftoversIn asks for a matching marker and a free lock, so
  // another run does not take this live folder for a leftover.
  WriteFile(stagingLock.Get(), kMarkerName, MarkedDestination(m_destination) + "\n", staging.Path() / kMarkerName, false);
  // The project gets a subfolder of its own, apart from the marker and the removed files, so that
  // it can become a new destination in a single rename.
  const fs::path staged = staging.Path() / kStagedFolderName;
  if (mkdir(staged.c_str(), 0777) != 0) Fail("cannot create the folder " + staged.string() + ": " + Reason(errno));
  const FileDescriptor stagedFolder = OpenFolder(AT_FDCWD, staged.string());
  if (!stagedFolder.IsOpen()) Fail("cannot open " + staged.string() + ": " + Reason(errno));
  const std::set<std::string> replacedIn = Stage(stagedFolder.Get(), project, staged, destination.Get());

  // Counted again because files may have arrived since CheckDestination, for instance while
  // waiting for the lock. The staging folder now lies inside the destination and must be left out.
  if (m_bExisted && !m_bForce) {
    std::set<std::string> ignored = m_leftoverNames;
    ignored.insert(m_ownNames.begin(), m_ownNames.end());
    ignored.insert(staging.Path().filename().string());
    std::size_t count = 0;
    if (const int failure = CountEntries(destination.Get(), ignored, count)) {
      Refuse(Reason(failure));
    }
    if (count > 0) Refuse("the folder is not empty any more");
  }
  std::optional<MoveIntoFolder> moves;
  if (m_bExisted) {
    // The destination's descriptor, and a lock taken on it, pass into `moves`, which lives until
    // Write returns; `destination` must not be used below this point.
    moves.emplace(FileDescriptor(dup(stagedFolder.Get())), OpenFolder(AT_FDCWD, staging.Path().string()),
                  std::move(destination), m_destination);
    // Planned ahead of `beforeMove`, so that an obstacle in the destination is reported before
    // that callback has done anything.
    moves->Plan(project);
  }
  CancelSignals::CancelIfArrived();
  try {
    if (beforeMove) beforeMove();
  } catch (const HostError&) {
    CancelSignals::CancelIfArrived();  // a write that a signal interrupted is the signal's cancel
    throw;
  }

  if (moves) {
    try {
      moves->Run();
    } catch (const HostError& failure) {
      // After a complete undo the original failure is enough. Otherwise the staging folder holds
      // files of the user, so it is released before Fail throws and the message says where they
      // are.
      if (moves->Undone()) throw;
      staging.Release();
      Fail(std::string(failure.what()) + "; putting the folder back failed too: what was replaced is in " +
           staged.string());
    }
  } else {
    MovePause::Wait();
    CancelSignals::CancelIfArrived();
    // A new destination appears complete or not at all. NOREPLACE also refuses an empty folder
    // created meanwhile, which a plain rename would replace.
    if (renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, m_destination.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EEXIST || errno == ENOTEMPTY) Refuse("the folder was created meanwhile");
      Fail("cannot move the project into " + m_destination.string() + ": " + Reason(errno));
    }
  }
  // Does nothing for a new destination, where no file was replaced.
  FlushFolders(m_destination, replacedIn);
  std::vector<fs::path> written;
  // Lists the files in project order, without the directories and removals.
  for (const GeneratedFile& file : project.files) written.push_back(m_destination / file.path);
  return written;
}
