// Writing a project through a staging folder with the system's moves that replace nothing. A
// file that a generated one replaces is first moved aside into the staging folder, checked to be
// the very file the plan saw, and only then is the new one moved in; a link is never followed,
// moved or replaced (a link's target can move with it where links are the host system's own).
#include "host/writing/ProjectWriter.h"

#include <map>
#include <optional>
#include <set>

#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/base/WholeFile.h"
#include "host/writing/FolderLock.h"
#include "host/writing/MovePause.h"
#include "host/writing/TemporaryFolder.h"
#include "host/writing/windows/SystemFiles.h"

namespace fs = std::filesystem;

namespace {

// The longest name of a folder entry, in UTF-16 units.
constexpr std::size_t kLongestName = 255;
// Where the files that the run moved out of the destination wait in the staging folder.
constexpr const char* kReplacedFolderName = "replaced";
// The attributes a file that replaces another takes from it.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void Fail(const std::string& message) { throw HostError(ExitStatus::GenerationFailed, message); }

[[noreturn]] void RefuseLink(const std::string& shown) {
  throw HostError(ExitStatus::InputRefused,
                  "cannot write into " + shown + ": it is a link or junction, and links are neither followed nor replaced");
}

fs::path ParentOf(const fs::path& destination) {
  const fs::path parent = destination.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

fs::path WithoutTrailingSlashes(fs::path path) {
  while (path.has_relative_path() && path.filename().empty()) path = path.parent_path();
  return path;
}

// The destination as its staging folder's marker names it: absolute, normal, no trailing
// separator ("-o ." and "-o C:\abs\path" name the same folder the same way).
std::string MarkedPath(const fs::path& destination) {
  std::error_code error;
  return Utf8Of(WithoutTrailingSlashes(fs::absolute(destination, error).lexically_normal()));
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += (i == 0 ? "" : "/") + parts[i];
  return path;
}

fs::path Below(fs::path root, const std::vector<std::string>& parts, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) root /= PathOf(parts[i]);
  return root;
}

bool IsStagingName(std::string_view name) {
  const std::string_view prefix = ProjectWriter::kStagingPrefix;
  return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

std::string MarkerOf(const fs::path& staging) {
  ErrorOr<std::string> marker = ReadWholeFile(staging / ProjectWriter::kMarkerName);
  if (!marker) return "";
  std::string& text = marker.Value();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The names in `folder`, without "." and ".."; the system's error when it cannot be listed.
DWORD ListFolder(const fs::path& folder, std::vector<std::string>& names) {
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return GetLastError();
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8OfWide(name));
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  FindClose(search);
  return error == ERROR_NO_MORE_FILES ? 0 : error;
}

// The staging folders in `folder` whose marker names `destination` and whose run has ended.
std::vector<fs::path> LeftoversIn(const fs::path& folder, const std::string& destination) {
  std::vector<std::string> names;
  ListFolder(folder, names);
  std::vector<fs::path> found;
  for (const std::string& name : names) {
    const fs::path path = folder / PathOf(name);
    if (IsStagingName(name) && MarkerOf(path) == destination && !FolderLock::IsHeld(path)) found.push_back(path);
  }
  return found;
}

// The entries of a folder other than `ignored` and a lock file; the system's error on failure.
DWORD CountEntries(const fs::path& folder, const std::set<std::string>& ignored, std::size_t& count) {
  std::vector<std::string> names;
  if (const DWORD error = ListFolder(folder, names)) return error;
  const std::string lockName = Utf8OfWide(kLockFileName);
  count = 0;
  for (const std::string& name : names) {
    if (name != lockName && !ignored.contains(name)) ++count;
  }
  return 0;
}

// Whether a new entry can be made in `folder`; the system's error otherwise.
DWORD CanAddTo(const fs::path& folder) {
  const OwnedHandle opened(CreateFileW(folder.c_str(), FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return opened.IsOpen() ? 0 : GetLastError();
}

void MakeFolder(const fs::path& path) {
  if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    Fail("cannot create the folder " + Utf8Of(path) + ": " + ReasonOf(GetLastError()));
  }
}

// Writes a new file; one that will replace a file is flushed to the disk first, so that a power
// loss after the move leaves the old file or the new one, never an empty one.
void WriteNewFile(const fs::path& path, const std::string& bytes, bool replaces) {
  const OwnedHandle out(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  const auto failed = [&] { Fail("cannot write " + Utf8Of(path) + ": " + ReasonOf(GetLastError())); };
  if (!out.IsOpen()) failed();
  for (std::size_t done = 0; done < bytes.size();) {
    const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(out.Get(), bytes.data() + done, chunk, &written, nullptr)) failed();
    done += written;
  }
  if (replaces && !FlushFileBuffers(out.Get())) failed();
}

bool Holds(const fs::path& path, const std::string& bytes) {
  const ErrorOr<std::string> read = ReadWholeFile(path);
  return read && read.Value() == bytes;
}

// The destination's entries as the plan and the moves see them: each is checked to be where its
// path says, with no link on the way.
class DestinationTree {
 public:
  DestinationTree(fs::path root, std::wstring rootFinal) : m_root(std::move(root)), m_final(std::move(rootFinal)) {}

  fs::path PathOf(const std::vector<std::string>& parts, std::size_t count) const { return Below(m_root, parts, count); }
  std::string Shown(const std::vector<std::string>& parts, std::size_t count) const {
    return Utf8Of(PathOf(parts, count));
  }

  // What stands at the first `count` parts; throws when it is a link, or is reached through one.
  EntryAtPath Entry(const std::vector<std::string>& parts, std::size_t count) const {
    const EntryAtPath entry = EntryAt(PathOf(parts, count));
    if (!entry.exists) return entry;
    if (entry.error != 0) Fail("cannot read " + Shown(parts, count) + ": " + ReasonOf(entry.error));
    std::wstring expected = m_final;
    for (std::size_t i = 0; i < count; ++i) expected += L"\\" + ::PathOf(parts[i]).wstring();
    if (entry.IsLink() || !SameFinalPath(entry.finalPath, expected)) RefuseLink(Shown(parts, count));
    return entry;
  }

  // Throws when a folder above the entry is a link now.
  void CheckFoldersAbove(const std::vector<std::string>& parts) const {
    for (std::size_t i = 1; i < parts.size(); ++i) Entry(parts, i);
  }

 private:
  fs::path m_root;
  std::wstring m_final;
};

// The moves that put a staged project into an existing folder, and their undo. Nothing is ever
// replaced by a move: a file of the destination goes aside into the staging folder first.
class MoveIntoFolder {
 public:
  // `destinationFinal`: where the system takes the destination's path to.
  MoveIntoFolder(fs::path staged, fs::path aside, const fs::path& destination, std::wstring destinationFinal,
                 std::string doing)
      : m_staged(std::move(staged)),
        m_aside(std::move(aside)),
        m_shown(Utf8Of(destination)),
        m_doing(std::move(doing)),
        m_tree(destination, std::move(destinationFinal)) {}

  // Works out every move before any is made; throws for what stands in the way.
  void Plan(const GeneratedProject& project) {
    m_expected = &project.expected;
    for (const std::string& directory : project.directories) PlanEntry(Components(directory), true);
    for (const GeneratedFile& file : project.files) PlanEntry(Components(file.path), false);
    for (const std::string& removal : project.removals) PlanRemoval(Components(removal));
  }

  // Makes the moves; on any failure undoes those made and throws (Undone tells whether the
  // undo succeeded).
  void Run() {
    for (std::size_t i = 0; i < m_moves.size(); ++i) {
      try {
        CancelSignals::CancelIfArrived();
        MovePause::Wait();
        CancelSignals::CancelIfArrived();
        CheckBefore(m_moves[i]);
      } catch (const HostError&) {
        UndoOrFail(i);
        throw;
      }
      const Move& move = m_moves[i];
      if (MoveFileExW(move.from.c_str(), move.to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        CheckMovedOut(move, i);
        continue;
      }
      const DWORD error = GetLastError();
      UndoOrFail(i);
      if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        throw HostError(ExitStatus::InputRefused,
                        "cannot move " + move.path + " into " + m_shown + ": " + Utf8Of(move.to) + " was created meanwhile");
      }
      Fail("cannot move " + move.path + " into " + m_shown + ": " + ReasonOf(error));
    }
  }

  bool Undone() const { return m_bUndone; }

 private:
  struct Move {
    std::string path;  // relative to the destination
    std::vector<std::string> parts;
    fs::path from;
    fs::path to;
    bool outOfDestination;  // a file of the destination moved aside: checked against `seen`
    EntryAtPath seen;       // what the plan saw there
  };

  void PlanEntry(const std::vector<std::string>& parts, bool folder) {
    for (std::size_t i = 1; i <= parts.size(); ++i) {
      const std::string path = Joined(parts, i);
      if (m_movedWhole.contains(path)) return;
      const EntryAtPath entry = m_tree.Entry(parts, i);
      const std::vector<std::string> prefix(parts.begin(), parts.begin() + std::ptrdiff_t(i));
      if (!entry.exists) {
        // Missing: the staged entry moves in whole, with everything below it.
        m_moves.push_back({path, prefix, Below(m_staged, parts, i), m_tree.PathOf(parts, i), false, {}});
        m_movedWhole.insert(path);
        return;
      }
      const bool last = i == parts.size();
      if (last && !folder) {
        if (entry.IsFolder()) Fail("cannot write " + m_tree.Shown(parts, i) + ": a folder of that name is in the way");
        const fs::path staged = Below(m_staged, parts, i);
        const DWORD kept = entry.attributes & kKeptAttributes;
        if (kept != 0 && !SetFileAttributesW(staged.c_str(), kept)) {
          Fail("cannot keep the attributes of " + m_tree.Shown(parts, i) + ": " + ReasonOf(GetLastError()));
        }
        PlanMoveAside(prefix, entry);
        m_moves.push_back({path, prefix, staged, m_tree.PathOf(parts, i), false, {}});
        return;
      }
      if (!entry.IsFolder()) {
        Fail("cannot create the folder " + m_tree.Shown(parts, i) + ": a file of that name is in the way");
      }
    }
  }

  // A file to remove is moved aside into the staging folder; a missing one needs nothing.
  void PlanRemoval(const std::vector<std::string>& parts) {
    for (std::size_t i = 1; i < parts.size(); ++i) {
      if (!m_tree.Entry(parts, i).exists) return;
    }
    const EntryAtPath entry = m_tree.Entry(parts, parts.size());
    if (!entry.exists) return;
    if (entry.IsFolder()) Fail("cannot remove " + m_tree.Shown(parts, parts.size()) + ": it is a folder");
    PlanMoveAside(parts, entry);
  }

  // The file at `parts` goes to the same place under the staging folder's replaced/.
  void PlanMoveAside(const std::vector<std::string>& parts, const EntryAtPath& entry) {
    for (std::size_t i = 1; i < parts.size(); ++i) MakeFolder(Below(m_aside, parts, i));
    m_moves.push_back({Joined(parts, parts.size()), parts, m_tree.PathOf(parts, parts.size()),
                       Below(m_aside, parts, parts.size()), true, entry});
  }

  // Right before a move: no folder on its way in the destination became a link, and a file to
  // move aside is still the one the plan saw and holds what the run read.
  void CheckBefore(const Move& move) {
    m_tree.CheckFoldersAbove(move.parts);
    if (!move.outOfDestination) return;
    const EntryAtPath now = m_tree.Entry(move.parts, move.parts.size());
    if (!now.exists || !now.SameAs(move.seen) || !HoldsExpected(move, move.from)) Changed(move);
  }

  // Once moved aside, the file is checked again where no other run looks: one changed between
  // the check and the move is put back with every move made.
  void CheckMovedOut(const Move& move, std::size_t index) {
    if (!move.outOfDestination) return;
    const EntryAtPath moved = EntryAt(move.to);
    if (moved.exists && moved.SameAs(move.seen) && !moved.IsLink() && HoldsExpected(move, move.to)) return;
    UndoOrFail(index + 1);
    Changed(move);
  }

  bool HoldsExpected(const Move& move, const fs::path& path) const {
    const auto expected = m_expected->find(move.path);
    return expected == m_expected->end() || Holds(path, expected->second);
  }

  [[noreturn]] void Changed(const Move& move) const {
    throw HostError(ExitStatus::InputRefused, m_doing + m_shown + ": " + Utf8Of(move.from) +
                                                  " was changed during the run; nothing was changed (run it again)");
  }

  void UndoOrFail(std::size_t made) {
    for (std::size_t i = made; i-- > 0;) {
      const Move& move = m_moves[i];
      if (!MoveFileExW(move.to.c_str(), move.from.c_str(), MOVEFILE_WRITE_THROUGH)) m_bUndone = false;
    }
  }

  fs::path m_staged;
  fs::path m_aside;
  std::string m_shown;
  std::string m_doing;
  DestinationTree m_tree;
  std::vector<Move> m_moves;
  std::set<std::string> m_movedWhole;
  const std::map<std::string, std::string>* m_expected = nullptr;
  bool m_bUndone = true;
};

}  // namespace

ProjectWriter::ProjectWriter(fs::path destination, bool force, Purpose purpose)
    : m_destination(WithoutTrailingSlashes(std::move(destination))), m_bForce(force), m_purpose(purpose) {}

namespace {

std::string Doing(ProjectWriter::Purpose purpose) {
  return purpose == ProjectWriter::Purpose::Update ? "cannot update the project in " : "cannot create the project in ";
}

}  // namespace

void ProjectWriter::Refuse(const std::string& why) const {
  throw HostError(ExitStatus::InputRefused, Doing(m_purpose) + Utf8Of(m_destination) + ": " + why);
}

std::vector<std::string> ProjectWriter::CheckDestination() {
  const std::size_t length = m_destination.filename().wstring().size();
  if (length > kLongestName) {
    Refuse("the folder's name is " + std::to_string(length) + " characters long; at most " +
           std::to_string(kLongestName) + " are allowed");
  }
  const std::string marked = MarkedPath(m_destination);
  std::vector<fs::path> leftovers = LeftoversIn(ParentOf(m_destination), marked);

  const EntryAtPath entry = EntryAt(m_destination);
  m_bChecked = true;
  m_bExisted = entry.exists;
  if (m_bExisted) {
    if (entry.error != 0) Refuse(ReasonOf(entry.error));
    if (entry.IsLink()) Refuse("it is a link or junction (the project is not written through links)");
    if (!entry.IsFolder()) Refuse("it exists and is not a folder");
    if (const DWORD error = CanAddTo(m_destination)) Refuse(ReasonOf(error));
    // "-o ." looks in the same folder twice.
    const std::vector<fs::path> inside = LeftoversIn(m_destination, marked);
    if (MarkedPath(ParentOf(m_destination)) != marked) leftovers.insert(leftovers.end(), inside.begin(), inside.end());
    m_leftoverNames.clear();
    for (const fs::path& leftover : inside) m_leftoverNames.insert(Utf8Of(leftover.filename()));
    std::size_t count = 0;
    if (const DWORD error = CountEntries(m_destination, m_leftoverNames, count)) Refuse(ReasonOf(error));
    if (!m_bForce && count > 0) Refuse("the folder is not empty (--force writes into it anyway)");
  } else {
    const fs::path parent = ParentOf(m_destination);
    const EntryAtPath above = EntryAt(parent);
    if (!above.exists || !above.IsFolder()) Refuse("the folder " + Utf8Of(parent) + " does not exist");
    if (const DWORD error = CanAddTo(parent)) Refuse("cannot write into " + Utf8Of(parent) + ": " + ReasonOf(error));
  }
  std::vector<std::string> warnings;
  for (const fs::path& leftover : leftovers) {
    warnings.push_back(Utf8Of(leftover) + " was left by an interrupted run into " + Utf8Of(m_destination) +
                       "; the files that run had not moved, and any it had replaced, are in " + Utf8Of(leftover) +
                       ": take what you need and remove it");
  }
  return warnings;
}

std::vector<fs::path> ProjectWriter::Write(const GeneratedProject& project, const std::function<void()>& beforeMove,
                                           const std::function<void(const std::string&)>& waiting) {
  if (!m_bChecked) CheckDestination();
  const CancelSignals::Deferral deferral;
  std::optional<FolderLock> destinationLock;
  if (m_bExisted && !m_bLockHeld) {
    destinationLock.emplace(m_destination, [&](const std::string&) {
      if (waiting) waiting("waiting for another run that writes into " + Utf8Of(m_destination));
    });
  }

  const fs::path stagingParent = m_bExisted ? m_destination : ParentOf(m_destination);
  TemporaryFolder staging(stagingParent / (std::string(kStagingPrefix) + "XXXXXX"));
  if (staging.Path().empty()) {
    Fail("cannot create a temporary folder in " + Utf8Of(stagingParent) + ": " + staging.Error());
  }
  // Released before the staging folder is removed, which its lock file is part of.
  const FolderLock stagingLock(staging.Path(), {});
  WriteNewFile(staging.Path() / kMarkerName, MarkedPath(m_destination) + "\n", false);
  const fs::path staged = staging.Path() / kStagedFolderName;
  const fs::path aside = staging.Path() / kReplacedFolderName;
  MakeFolder(staged);

  std::set<std::string> made;  // the staged folders made so far, each made once
  const auto makeFolders = [&](const std::vector<std::string>& parts, std::size_t count) {
    for (std::size_t i = 1; i <= count; ++i) {
      if (made.insert(Joined(parts, i)).second) MakeFolder(Below(staged, parts, i));
    }
  };
  for (const std::string& directory : project.directories) {
    const std::vector<std::string> parts = Components(directory);
    makeFolders(parts, parts.size());
  }
  for (const GeneratedFile& file : project.files) {
    CancelSignals::CancelIfArrived();
    const std::vector<std::string> parts = Components(file.path);
    makeFolders(parts, parts.size() - 1);
    const bool replaces = m_bExisted && EntryAt(Below(m_destination, parts, parts.size())).exists;
    WriteNewFile(Below(staged, parts, parts.size()), file.bytes, replaces);
  }

  if (m_bExisted && !m_bForce) {
    std::set<std::string> ignored = m_leftoverNames;
    ignored.insert(m_ownNames.begin(), m_ownNames.end());
    ignored.insert(Utf8Of(staging.Path().filename()));
    std::size_t count = 0;
    if (const DWORD error = CountEntries(m_destination, ignored, count)) Refuse(ReasonOf(error));
    if (count > 0) Refuse("the folder is not empty any more");
  }
  std::optional<MoveIntoFolder> moves;
  if (m_bExisted) {
    std::wstring destinationFinal = FinalPathOf(m_destination);
    if (destinationFinal.empty()) Refuse("the folder cannot be opened any more: " + ReasonOf(GetLastError()));
    MakeFolder(aside);
    moves.emplace(staged, aside, m_destination, std::move(destinationFinal), Doing(m_purpose));
    moves->Plan(project);
  }
  CancelSignals::CancelIfArrived();
  try {
    if (beforeMove) beforeMove();
  } catch (const HostError&) {
    CancelSignals::CancelIfArrived();  // a write that Ctrl-C interrupted is Ctrl-C's cancel
    throw;
  }

  if (moves) {
    try {
      moves->Run();
    } catch (const HostError& failure) {
      if (moves->Undone()) throw;
      staging.Release();
      Fail(std::string(failure.what()) + "; putting the folder back failed too: what was replaced is in " + Utf8Of(aside));
    }
  } else {
    MovePause::Wait();
    CancelSignals::CancelIfArrived();
    if (!MoveFileExW(staged.c_str(), m_destination.c_str(), MOVEFILE_WRITE_THROUGH)) {
      const DWORD error = GetLastError();
      if (EntryAt(m_destination).exists) Refuse("the folder was created meanwhile");
      Fail("cannot move the project into " + Utf8Of(m_destination) + ": " + ReasonOf(error));
    }
  }
  std::vector<fs::path> written;
  for (const GeneratedFile& file : project.files) {
    const std::vector<std::string> parts = Components(file.path);
    written.push_back(Below(m_destination, parts, parts.size()));
  }
  return written;
}
