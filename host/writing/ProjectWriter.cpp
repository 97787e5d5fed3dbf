// Writing a project through a staging folder, with the calls of the base's system layer, each
// relative to a folder opened without following links.
#include "host/writing/ProjectWriter.h"

#include <map>
#include <optional>
#include <set>

#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/base/OpenFolder.h"
#include "host/base/ShownPath.h"
#include "host/base/Utf8Path.h"
#include "host/writing/FlushBatch.h"
#include "host/writing/FolderLock.h"
#include "host/writing/JournalRecovery.h"
#include "host/writing/MoveJournal.h"
#include "host/writing/MovePause.h"
#include "host/writing/OpenedTree.h"
#include "host/writing/StagingNames.h"
#include "host/writing/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& message) { throw HostError(ExitStatus::GenerationFailed, message); }

// What a failure of the system layer says to a person: the system's reason.
std::string Reason(const Failure& failure) {
  return failure.systemError ? failure.SystemReason() : failure.message;
}

[[noreturn]] void RefuseLink(const std::string& shown, EntryKind kind) {
  throw HostError(ExitStatus::InputRefused,
                  "cannot write into " + shown +
                      (kind == EntryKind::Reparse ? ": it is a link or junction, and links are neither followed nor replaced"
                                                  : ": it is a symbolic link, and links are not followed"));
}

// The staging folders in `folder` whose marker names `destination` and whose run has ended.
std::vector<fs::path> LeftoversIn(const fs::path& folder, const std::string& destination) {
  std::vector<fs::path> found;
  const ErrorOr<OpenFolder> opened = OpenFolder::Open(folder, true);
  if (!opened) return found;
  const ErrorOr<std::vector<std::string>> names = opened.Value().List();
  if (!names) return found;
  for (const std::string& name : names.Value()) {
    if (!IsStagingFolderName(name)) continue;
    const fs::path path = folder / Utf8Path(name);
    // One with a journal is the next writing run's to finish or roll back.
    const ErrorOr<EntryIdentity> journal = IdentityAt(path / MoveJournal::kName);
    if (journal && journal.Value().Exists()) continue;
    if (StagingMarkerOf(path) == destination && !FolderLock::IsHeld(path)) {
      found.push_back(path);
    }
  }
  return found;
}

// The entries of an open folder other than `ignored` and a lock's own entry.
ErrorOr<std::size_t> CountEntries(const OpenFolder& folder, const std::set<std::string>& ignored) {
  std::size_t count = 0;
  for (const std::string& name : TRY(folder.List())) {
    if (!ignored.contains(name) && !IsLockEntryName(name)) ++count;
  }
  return count;
}

// Writes a new file; one that goes into an existing folder joins `durable`, which is flushed to
// the disk before the first move, so that a power loss after the move leaves the old file or the
// new one, never an empty one.
void WriteNewFile(const OpenFolder& folder, const std::string& name, const std::string& bytes, const fs::path& shown,
                  FlushBatch* durable) {
  ErrorOr<SystemHandle> out = folder.CreateNewFile(name);
  if (!out) Fail("cannot write " + MessagePath(shown) + ": " + Reason(out.Error()));
  const ErrorOr<void> written = WriteAll(out.Value(), bytes);
  if (!written) Fail("cannot write " + MessagePath(shown) + ": " + Reason(written.Error()));
  if (durable != nullptr) durable->Keep(std::move(out).ReleaseValue());
}

// Whether the file `name` in `folder` holds exactly `bytes`; not through a link.
bool Holds(const OpenFolder& folder, const std::string& name, const std::string& bytes) {
  const ErrorOr<std::string> read = folder.ReadBytes(name, bytes.size());
  return read && read.Value() == bytes;
}

// Writes the project's folders and files into `tree`, an empty folder of our own; `destination`
// is the existing folder they go into (none: a new one), and then every file joins `durable`.
void Stage(OpenedTree& tree, const GeneratedProject& project, const fs::path& shownRoot, FlushBatch* durable) {
  std::set<std::string> made;  // the folders made so far, each made once
  const auto makeFolders = [&](const std::vector<std::string>& parts, std::size_t count) {
    for (std::size_t i = 1; i <= count; ++i) {
      std::string path = JoinedParts(parts, i);
      if (made.contains(path)) continue;
      const ErrorOr<const OpenFolder*> parent = tree.Folder(parts, i - 1);
      const ErrorOr<void> folder = parent ? parent.Value()->MakeFolder(parts[i - 1]) : ErrorOr<void>(parent.Error());
      if (!folder && folder.Error().systemError != std::errc::file_exists) {
        Fail("cannot create the folder " + MessagePath(PathBelow(shownRoot, parts, i)) + ": " + Reason(folder.Error()));
      }
      made.insert(std::move(path));
    }
  };
  for (const std::string& directory : project.directories) {
    const std::vector<std::string> parts = PathParts(directory);
    makeFolders(parts, parts.size());
  }
  for (const GeneratedFile& file : project.files) {
    CancelSignals::CancelIfArrived();
    const std::vector<std::string> parts = PathParts(file.path);
    makeFolders(parts, parts.size() - 1);
    const ErrorOr<const OpenFolder*> folder = tree.Folder(parts, parts.size() - 1);
    if (!folder) Fail("cannot write " + MessagePath(PathBelow(shownRoot, parts, parts.size())) + ": " + Reason(folder.Error()));
    WriteNewFile(*folder.Value(), parts.back(), file.bytes, PathBelow(shownRoot, parts, parts.size()), durable);
  }
}

// The moves that put a staged project into an existing folder, and their undo. A file that a
// generated one replaces is exchanged with it, so it stays in the staging folder until the end,
// for the undo; a removed one is moved aside there. Each is checked right before its move, and
// again once moved out, to be the very file the plan saw and to hold what the run read.
class MoveIntoFolder {
 public:
  // Removed files go into `staging` under numbered names.
  MoveIntoFolder(OpenedTree& staged, const OpenFolder& staging, OpenedTree& destination, fs::path shown,
                 std::string doing)
      : m_stagedTree(staged),
        m_staging(staging),
        m_destinationTree(destination),
        m_shown(std::move(shown)),
        m_doing(std::move(doing)) {}

  // Works out every move before any is made; throws for what stands in the way.
  void Plan(const GeneratedProject& project) {
    m_expected = &project.expected;
    for (const std::string& directory : project.directories) PlanEntry(PathParts(directory), nullptr);
    for (const GeneratedFile& file : project.files) PlanEntry(PathParts(file.path), &file.bytes);
    for (const std::string& removal : project.removals) PlanRemoval(PathParts(removal));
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
      const ErrorOr<void> moved = Make(move);
      if (moved) {
        CheckMovedOut(move, i);
        continue;
      }
      UndoOrFail(i);
      const std::error_code error = moved.Error().systemError;
      if (error == std::errc::file_exists || error == std::errc::directory_not_empty) {
        throw HostError(ExitStatus::InputRefused, "cannot move " + move.path + " into " + MessagePath(m_shown) + ": " +
                                                      Shown(move.path) + " was created meanwhile");
      }
      Fail("cannot move " + move.path + " into " + MessagePath(m_shown) + ": " + Reason(moved.Error()));
    }
  }

  bool Undone() const { return m_bUndone; }

  // The journal of the planned moves.
  MoveJournal Journal() const {
    MoveJournal journal;
    for (const Move& move : m_moves) {
      if (move.exchange) {
        journal.moves.push_back({JournalMove::Kind::Exchange, move.path, move.hash});
      } else if (move.to == &m_staging) {
        journal.moves.push_back({JournalMove::Kind::Remove, move.path, 0, move.aside});
      } else {
        journal.moves.push_back({JournalMove::Kind::Create, move.path});
      }
    }
    return journal;
  }

  // After the moves, the folders whose entries they changed: those of the staging folder, which
  // must hold what left the project before the project's own folders lose it, then the project's.
  void AddChangedFolders(FlushBatch& staging, FlushBatch& destination) const {
    std::set<const OpenFolder*> added;
    for (const Move& move : m_moves) {
      for (const OpenFolder* folder : {move.from, move.to}) {
        if (!added.insert(folder).second) continue;
        const bool ours = folder == &m_staging || IsStagedFolder(folder);
        (ours ? staging : destination).Add(folder->Handle().Get());
      }
    }
  }

 private:
  struct Move {
    std::string path;  // relative to the destination
    const OpenFolder* from;
    std::string fromName;
    const OpenFolder* to;
    std::string toName;
    bool exchange;  // the target exists and is swapped with the staged entry
    bool checked;   // it moves a file of the destination out: compared with `seen`
    EntryIdentity seen;  // what the plan saw of that file
    std::uint64_t hash = 0;  // an exchange: the JournalHash of the staged file
    std::size_t aside = 0;   // a removal: the number of its name in the staging folder
  };

  bool IsStagedFolder(const OpenFolder* folder) const {
    for (const OpenFolder* staged : m_stagedTree.Opened()) {
      if (staged == folder) return true;
    }
    return false;
  }

  std::string Shown(const std::string& path) const { return MessagePath(PathBelow(m_shown, PathParts(path), PathParts(path).size())); }

  // A folder of one of the trees, which the plan has opened or throws for.
  const OpenFolder& OpenedFolder(OpenedTree& tree, const std::vector<std::string>& parts, std::size_t count) const {
    const ErrorOr<const OpenFolder*> folder = tree.Folder(parts, count);
    if (!folder) Fail("cannot open " + MessagePath(PathBelow(m_shown, parts, count)) + ": " + Reason(folder.Error()));
    return *folder.Value();
  }

  EntryIdentity IdentityOf(const OpenFolder& folder, const std::vector<std::string>& parts, std::size_t count) const {
    const ErrorOr<EntryIdentity> entry = folder.Identity(parts[count - 1]);
    if (!entry) Fail("cannot read " + MessagePath(PathBelow(m_shown, parts, count)) + ": " + Reason(entry.Error()));
    return entry.Value();
  }

  // A folder (`bytes` null) or a file with `bytes`.
  void PlanEntry(const std::vector<std::string>& parts, const std::string* bytes) {
    const bool folder = bytes == nullptr;
    for (std::size_t i = 1; i <= parts.size(); ++i) {
      std::string path = JoinedParts(parts, i);
      if (m_movedWhole.contains(path)) return;
      if (m_openedFolders.contains(path)) continue;
      const std::string& name = parts[i - 1];
      const OpenFolder& parent = OpenedFolder(m_destinationTree, parts, i - 1);
      const EntryIdentity entry = IdentityOf(parent, parts, i);
      const std::string shown = MessagePath(PathBelow(m_shown, parts, i));
      if (!entry.Exists()) {
        // Missing: the staged entry moves in whole, with everything below it.
        m_moves.push_back({path, &OpenedFolder(m_stagedTree, parts, i - 1), name, &parent, name, false, false, {}});
        m_movedWhole.insert(path);
        return;
      }
      const bool last = i == parts.size();
      if (entry.kind == EntryKind::Reparse || (entry.kind == EntryKind::Link && (!last || folder))) {
        RefuseLink(shown, entry.kind);
      }
      if (last && !folder) {
        if (entry.kind == EntryKind::Folder) Fail("cannot write " + shown + ": a folder of that name is in the way");
        const OpenFolder& stagedParent = OpenedFolder(m_stagedTree, parts, i - 1);
        if (entry.kind != EntryKind::Link) {
          RefuseInUse(parent, name, "replace", shown);
          if (const ErrorOr<void> kept = stagedParent.KeepMode(name, entry); !kept) {
            Fail("cannot keep the " + std::string(KeptModeName()) + " of " + shown + ": " + Reason(kept.Error()));
          }
        }
        m_moves.push_back({path, &stagedParent, name, &parent, name, true, true, entry, JournalHash(*bytes)});
        return;
      }
      if (entry.kind != EntryKind::Folder) {
        Fail("cannot create the folder " + shown + ": a file of that name is in the way");
      }
      OpenedFolder(m_destinationTree, parts, i);
      m_openedFolders.insert(std::move(path));
    }
  }

  // A file that another program holds open would stay behind in the staging folder, or not move.
  static void RefuseInUse(const OpenFolder& parent, const std::string& name, const std::string& doing,
                          const std::string& shown) {
    const ErrorOr<bool> inUse = parent.IsOpenElsewhere(name);
    if (!inUse) Fail("cannot " + doing + " " + shown + ": " + Reason(inUse.Error()));
    if (inUse.Value()) Fail("cannot " + doing + " " + shown + ": it is in use by another program (close it there and run again)");
  }

  // A file to remove is moved aside into the staging folder; a missing one needs nothing.
  void PlanRemoval(const std::vector<std::string>& parts) {
    const std::string path = JoinedParts(parts, parts.size());
    for (std::size_t i = 1; i < parts.size(); ++i) {
      if (m_openedFolders.contains(JoinedParts(parts, i))) continue;
      const OpenFolder& parent = OpenedFolder(m_destinationTree, parts, i - 1);
      const ErrorOr<EntryIdentity> entry = parent.Identity(parts[i - 1]);
      if (entry && !entry.Value().Exists()) return;
      if (const ErrorOr<const OpenFolder*> folder = m_destinationTree.Folder(parts, i); !folder) {
        throw HostError(ExitStatus::InputRefused, "cannot remove " + Shown(path) + ": " +
                                                      MessagePath(PathBelow(m_shown, parts, i)) + " cannot be opened: " +
                                                      Reason(folder.Error()) + " (links are not followed)");
      }
      m_openedFolders.insert(JoinedParts(parts, i));
    }
    const OpenFolder& parent = OpenedFolder(m_destinationTree, parts, parts.size() - 1);
    const EntryIdentity entry = IdentityOf(parent, parts, parts.size());
    if (!entry.Exists()) return;
    if (entry.kind == EntryKind::Folder) Fail("cannot remove " + Shown(path) + ": it is a folder");
    if (entry.kind == EntryKind::Reparse) RefuseLink(Shown(path), entry.kind);
    if (entry.kind != EntryKind::Link) RefuseInUse(parent, parts.back(), "remove", Shown(path));
    m_moves.push_back(
        {path, &parent, parts.back(), &m_staging, AsideName(m_moves.size()), false, true, entry, 0, m_moves.size()});
  }

  ErrorOr<void> Make(const Move& move) const {
    if (move.exchange) return Exchange(*move.from, move.fromName, *move.to, move.toName, m_staging, kExchangeSpareName);
    return MoveWithoutReplacing(*move.from, move.fromName, *move.to, move.toName);
  }

  ErrorOr<void> Unmake(const Move& move) const {
    if (move.exchange) return Exchange(*move.to, move.toName, *move.from, move.fromName, m_staging, kExchangeSpareName);
    return MoveWithoutReplacing(*move.to, move.toName, *move.from, move.fromName);
  }

  // Whether the destination's file that `move` moves out, now at `name` in `folder`, is still the
  // one the plan saw and holds what the run read.
  bool Unchanged(const Move& move, const OpenFolder& folder, const std::string& name) const {
    const ErrorOr<EntryIdentity> now = folder.Identity(name);
    if (!now || !now.Value().SameFile(move.seen)) return false;
    const auto expected = m_expected->find(move.path);
    return expected == m_expected->end() || Holds(folder, name, expected->second);
  }

  // Right before a move: a file to move out is still the one the plan saw.
  void CheckBefore(const Move& move) const {
    if (!move.checked) return;
    const bool same = move.exchange ? Unchanged(move, *move.to, move.toName) : Unchanged(move, *move.from, move.fromName);
    if (!same) Changed(move);
  }

  // Once moved out, the file is checked again where no other run looks (an exchange left it
  // where the staged one was; a removal moved it aside): one changed between the check and the
  // move is put back with every move made, and the run refused.
  void CheckMovedOut(const Move& move, std::size_t index) {
    if (!move.checked) return;
    const bool same = move.exchange ? Unchanged(move, *move.from, move.fromName) : Unchanged(move, *move.to, move.toName);
    if (same) return;
    UndoOrFail(index + 1);
    Changed(move);
  }

  [[noreturn]] void Changed(const Move& move) const {
    throw HostError(ExitStatus::InputRefused, m_doing + MessagePath(m_shown) + ": " + Shown(move.path) +
                                                  " was changed during the run; nothing was changed (run it again)");
  }

  void UndoOrFail(std::size_t made) {
    for (std::size_t i = made; i-- > 0;) {
      if (!Unmake(m_moves[i])) m_bUndone = false;
    }
  }

  OpenedTree& m_stagedTree;
  const OpenFolder& m_staging;
  OpenedTree& m_destinationTree;
  fs::path m_shown;
  std::string m_doing;
  std::vector<Move> m_moves;
  std::set<std::string> m_movedWhole;
  // The destination's folders the plan has seen and opened, through handles that later checks
  // use: each is looked at once.
  std::set<std::string> m_openedFolders;
  const std::map<std::string, std::string>* m_expected = nullptr;
  bool m_bUndone = true;
};

}  // namespace

// The separators go because a path such as "out/" has an empty filename(), and CheckDestination
// needs the folder's name.
ProjectWriter::ProjectWriter(fs::path destination, bool force, Purpose purpose)
    : m_destination(WithoutTrailingSeparators(std::move(destination))), m_bForce(force), m_purpose(purpose) {}

std::string ProjectWriter::Doing() const {
  return m_purpose == Purpose::Update ? "cannot update the project in " : "cannot create the project in ";
}

void ProjectWriter::Refuse(const std::string& why) const {
  throw HostError(ExitStatus::InputRefused, Doing() + MessagePath(m_destination) + ": " + why);
}

std::vector<std::string> ProjectWriter::CheckDestination() {
  for (const fs::path& part : m_destination.relative_path()) {
    if (part == "." || part == "..") continue;
    if (const std::optional<std::string> changed = NameTheSystemChanges(Utf8Text(part))) Refuse(*changed);
  }
  const std::size_t length = NameLength(Utf8Text(m_destination.filename()));
  if (length > kLongestName) {
    Refuse("the folder's name is " + std::to_string(length) + " " + NameLengthUnit() + " long; at most " +
           std::to_string(kLongestName) + " are allowed");
  }
  const std::string marked = MarkedDestination(m_destination);
  std::vector<fs::path> leftovers = LeftoversIn(FolderOf(m_destination), marked);

  const ErrorOr<EntryIdentity> entry = IdentityAt(m_destination);
  if (!entry) Refuse(Reason(entry.Error()));
  m_bChecked = true;
  m_bExisted = entry.Value().Exists();
  if (m_bExisted) {
    switch (entry.Value().kind) {
      case EntryKind::Folder: break;
      case EntryKind::Link: Refuse("it is a symbolic link (the project is not written through links)");
      case EntryKind::Reparse: Refuse("it is a link or junction (the project is not written through links)");
      default: Refuse("it exists and is not a folder");
    }
    const ErrorOr<OpenFolder> folder = OpenFolder::Open(m_destination);
    if (!folder) Refuse(Reason(folder.Error()));
    if (const ErrorOr<void> writable = CheckCanAddEntries(m_destination); !writable) Refuse(Reason(writable.Error()));
    // "-o ." looks in the same folder twice.
    const std::vector<fs::path> inside = LeftoversIn(m_destination, marked);
    if (MarkedDestination(FolderOf(m_destination)) != marked) leftovers.insert(leftovers.end(), inside.begin(), inside.end());
    m_leftoverNames.clear();
    for (const fs::path& leftover : inside) m_leftoverNames.insert(Utf8Text(leftover.filename()));
    const ErrorOr<std::size_t> count = CountEntries(folder.Value(), m_leftoverNames);
    if (!count) Refuse(Reason(count.Error()));
    if (!m_bForce && count.Value() > 0) Refuse("the folder is not empty (--force writes into it anyway)");
  } else {
    const fs::path parent = FolderOf(m_destination);
    const ErrorOr<EntryIdentity> above = IdentityAt(parent, true);
    if (!above || above.Value().kind != EntryKind::Folder) Refuse("the folder " + MessagePath(parent) + " does not exist");
    if (const ErrorOr<void> writable = CheckCanAddEntries(parent); !writable) {
      Refuse("cannot write into " + MessagePath(parent) + ": " + Reason(writable.Error()));
    }
  }
  std::vector<std::string> warnings;
  for (const fs::path& leftover : leftovers) {
    warnings.push_back(MessagePath(leftover) + " was left by an interrupted run into " + MessagePath(m_destination) +
                       "; the files that run had not moved, and any it had replaced, are in " + MessagePath(leftover) +
                       ": take what you need and remove it");
  }
  return warnings;
}

std::vector<std::string> ProjectWriter::LockAndRecover(const std::function<void(const std::string&)>& waiting,
                                                       bool dryRun) {
  if (!m_bChecked) CheckDestination();
  if (!m_bExisted || m_bLockHeld) return {};
  m_destinationLock.emplace(Locked(waiting));
  m_bLockHeld = true;
  return RecoverInterruptedRuns(m_destination, dryRun);
}

FolderLock ProjectWriter::Locked(const std::function<void(const std::string&)>& waiting) const {
  const ErrorOr<OpenFolder> opened = OpenFolder::Open(m_destination);
  if (!opened) Refuse("the folder cannot be opened any more: " + Reason(opened.Error()));
  return FolderLock(opened.Value(), MessagePath(m_destination), waiting);
}

std::vector<fs::path> ProjectWriter::Write(const GeneratedProject& project, const std::function<void()>& beforeMove,
                                           const std::function<void(const std::string&)>& waiting) {
  if (!m_bChecked) CheckDestination();
  const CancelSignals::Deferral deferral;
  // A lock taken here goes when the run fails, and is kept from the last move to Finish.
  std::optional<FolderLock> destinationLock;
  if (m_bExisted && !m_bLockHeld) {
    destinationLock.emplace(Locked(waiting));
    for (const std::string& note : RecoverInterruptedRuns(m_destination, false)) {
      if (waiting) waiting(note);
    }
  }
  std::optional<OpenFolder> destination;
  if (m_bExisted) {
    ErrorOr<OpenFolder> opened = OpenFolder::Open(m_destination);
    if (!opened) Refuse("the folder cannot be opened any more: " + Reason(opened.Error()));
    destination.emplace(std::move(opened).ReleaseValue());
  }
  const fs::path stagingParent = m_bExisted ? m_destination : FolderOf(m_destination);
  auto staging = std::make_unique<TemporaryFolder>(stagingParent / (std::string(kStagingPrefix) + "XXXXXX"), kMarkerName);
  if (staging->Path().empty()) {
    Fail("cannot create a temporary folder in " + MessagePath(stagingParent) + ": " + staging->Error());
  }
  const std::string shownStaging = MessagePath(staging->Path());
  ErrorOr<OpenFolder> openedStaging = OpenFolder::Open(staging->Path());
  if (!openedStaging) Fail("cannot lock " + shownStaging + ": " + Reason(openedStaging.Error()));
  const OpenFolder stagingFolder = std::move(openedStaging).ReleaseValue();
  // Released before the staging folder is removed, which a lock's entry can be part of.
  ErrorOr<FolderLock> stagingLock = FolderLock::LockOwnFolder(stagingFolder);
  if (!stagingLock) Fail("cannot lock " + shownStaging + ": " + Reason(stagingLock.Error()));
  // The next run finds an interrupted run's journal by the marker: it reaches the disk before the journal.
  FlushBatch durable;
  WriteNewFile(stagingFolder, kMarkerName, MarkedDestination(m_destination) + "\n", staging->Path() / kMarkerName,
               m_bExisted ? &durable : nullptr);
  // Into an existing folder the run is a commit: its journal is there from the start, empty (no
  // move made) until it is made durable before the first move.
  std::optional<SystemHandle> journal;
  if (m_bExisted) {
    ErrorOr<SystemHandle> made = stagingFolder.CreateNewFile(MoveJournal::kName);
    if (!made) Fail("cannot write " + MessagePath(staging->Path() / MoveJournal::kName) + ": " + Reason(made.Error()));
    journal.emplace(std::move(made).ReleaseValue());
  }
  const fs::path staged = staging->Path() / kStagedFolderName;
  if (const ErrorOr<void> made = stagingFolder.MakeFolder(kStagedFolderName); !made) {
    Fail("cannot create the folder " + MessagePath(staged) + ": " + Reason(made.Error()));
  }
  ErrorOr<OpenFolder> openedStaged = stagingFolder.OpenBelow(kStagedFolderName);
  if (!openedStaged) Fail("cannot open " + MessagePath(staged) + ": " + Reason(openedStaged.Error()));
  const OpenFolder stagedFolder = std::move(openedStaged).ReleaseValue();
  OpenedTree stagedTree(stagedFolder);
  Stage(stagedTree, project, staged, m_bExisted ? &durable : nullptr);

  if (m_bExisted && !m_bForce) {
    std::set<std::string> ignored = m_leftoverNames;
    ignored.insert(m_ownNames.begin(), m_ownNames.end());
    ignored.insert(Utf8Text(staging->Path().filename()));
    const ErrorOr<std::size_t> count = CountEntries(*destination, ignored);
    if (!count) Refuse(Reason(count.Error()));
    if (count.Value() > 0) Refuse("the folder is not empty any more");
  }
  std::optional<OpenedTree> destinationTree;
  std::optional<MoveIntoFolder> moves;
  if (m_bExisted) {
    destinationTree.emplace(*destination);
    moves.emplace(stagedTree, stagingFolder, *destinationTree, m_destination, Doing());
    moves->Plan(project);
    // The staged files, the folders that hold them and the staging folder's own entry in the
    // project reach the disk first; the journal after them, so that a journal that names moves
    // always finds what they move.
    for (const OpenFolder* folder : stagedTree.Opened()) durable.Add(folder->Handle().Get());
    durable.Add(stagingFolder.Handle().Get());
    durable.Add(destination->Handle().Get());
    if (const ErrorOr<void> flushed = durable.Flush(); !flushed) {
      Fail("cannot flush the staged files in " + shownStaging + " to the disk: " + Reason(flushed.Error()));
    }
    MoveJournal planned = moves->Journal();
    planned.gitIndexAfter = m_bGitIndexAfter;
    const std::string shownJournal = MessagePath(staging->Path() / MoveJournal::kName);
    if (const ErrorOr<void> written = WriteAll(*journal, planned.Text()); !written) {
      Fail("cannot write " + shownJournal + ": " + Reason(written.Error()));
    }
    if (const ErrorOr<void> flushed = FlushToDisk(*journal); !flushed) {
      Fail("cannot flush " + shownJournal + " to the disk: " + Reason(flushed.Error()));
    }
    journal.reset();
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
      if (moves->Undone()) throw;
      staging->Release();
      Fail(std::string(failure.what()) + "; putting the folder back failed too: what was replaced is in " + shownStaging);
    }
    // The commit point: every move is made. Once the folders reach the disk, the next run
    // finishes this one whatever happens.
    CancelSignals::Committed();
    FlushBatch stagingSide, destinationSide;
    moves->AddChangedFolders(stagingSide, destinationSide);
    // The files are in place: a folder that cannot be flushed fails nothing.
    static_cast<void>(stagingSide.Flush());
    static_cast<void>(destinationSide.Flush());
    // The journal stays until Finish, so that a crash in what the run does after its moves
    // (git's index) is reported by the next run.
    m_pStaging = std::move(staging);
    m_stagingLock.emplace(std::move(stagingLock).ReleaseValue());
    if (destinationLock) m_destinationLock.emplace(std::move(*destinationLock));
  } else {
    MovePause::Wait();
    CancelSignals::CancelIfArrived();
    ErrorOr<OpenFolder> parent = OpenFolder::Open(FolderOf(m_destination), true);
    const ErrorOr<void> moved = parent ? MoveWithoutReplacing(stagingFolder, kStagedFolderName, parent.Value(),
                                                              Utf8Text(m_destination.filename()))
                                       : ErrorOr<void>(parent.Error());
    if (!moved) {
      const std::error_code error = moved.Error().systemError;
      if (error == std::errc::file_exists || error == std::errc::directory_not_empty) {
        Refuse("the folder was created meanwhile");
      }
      Fail("cannot move the project into " + MessagePath(m_destination) + ": " + Reason(moved.Error()));
    }
    CancelSignals::Committed();
  }
  std::vector<fs::path> written;
  for (const GeneratedFile& file : project.files) {
    const std::vector<std::string> parts = PathParts(file.path);
    written.push_back(PathBelow(m_destination, parts, parts.size()));
  }
  return written;
}

void ProjectWriter::Finish() {
  m_stagingLock.reset();
  m_pStaging.reset();
  m_destinationLock.reset();
}

ProjectWriter::~ProjectWriter() { Finish(); }
