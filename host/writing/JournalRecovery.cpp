// Finishing or rolling back a run that its journal tells about.
#include "host/writing/JournalRecovery.h"

#include "host/base/HostError.h"
#include "host/base/OpenFolder.h"
#include "host/base/ShownPath.h"
#include "host/base/Utf8Path.h"
#include "host/writing/FlushBatch.h"
#include "host/writing/FolderLock.h"
#include "host/writing/MoveJournal.h"
#include "host/writing/OpenedTree.h"
#include "host/writing/ProjectPath.h"
#include "host/writing/ProjectWriter.h"
#include "host/writing/StagingNames.h"
#include "host/writing/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// A journal is a few lines a file; the files a journal's hash is compared with, the project's.
constexpr std::size_t kLongestJournal = 16u << 20;
constexpr std::size_t kLongestComparedFile = 1u << 30;

std::string Reason(const Failure& failure) { return failure.systemError ? failure.SystemReason() : failure.message; }

// One staging folder's run, its moves and where each stands.
class InterruptedRun {
 public:
  InterruptedRun(const OpenFolder& destination, const OpenFolder& staging, const OpenFolder& staged, fs::path shown,
                 MoveJournal journal)
      : m_destination(destination), m_staging(staging), m_stagedTree(staged), m_shown(std::move(shown)),
        m_journal(std::move(journal)) {}

  std::size_t Made() {
    std::size_t made = 0;
    for (const JournalMove& move : m_journal.moves) made += IsMade(move) ? 1 : 0;
    return made;
  }

  // An exchange through the spare that a crash cut short (the writer's, its undo's or a rollback's)
  // is put back whole first, from the staged file's side as the writer made it: then every move
  // stands made or not made, each file as itself.
  void UndoCutShortExchange() {
    const JournalMove* move = CutShort();
    if (!move) return;
    const std::vector<std::string> parts = Parts(*move);
    const OpenFolder& into = Folder(m_destination, parts);
    const OpenFolder& staged = Folder(m_stagedTree, parts);
    if (const ErrorOr<void> back =
            ::UndoCutShortExchange(staged, parts.back(), into, parts.back(), m_staging, kExchangeSpareName);
        !back) {
      throw HostError(ExitStatus::GenerationFailed, "cannot recover the interrupted run into " +
                                                        Utf8Text(m_shown.parent_path()) + ": putting back " +
                                                        move->path + " failed: " + Reason(back.Error()) +
                                                        "; what it had replaced is in " + Utf8Text(m_shown));
    }
    FlushBatch changed;
    changed.Add(into.Handle().Get());
    changed.Add(staged.Handle().Get());
    changed.Add(m_staging.Handle().Get());
    static_cast<void>(changed.Flush());
  }

  // Puts back every move made, the last first, and flushes the folders it changed.
  void RollBack() {
    FlushBatch changed;
    for (std::size_t i = m_journal.moves.size(); i-- > 0;) {
      const JournalMove& move = m_journal.moves[i];
      const std::vector<std::string> parts = Parts(move);
      const OpenFolder& into = Folder(m_destination, parts);
      const OpenFolder& staged = move.kind == JournalMove::Kind::Remove ? m_staging : Folder(m_stagedTree, parts);
      const std::string& name = parts.back();
      ErrorOr<void> back;
      switch (move.kind) {
        case JournalMove::Kind::Exchange:
          if (IsMade(move)) back = Exchange(into, name, staged, name, m_staging, kExchangeSpareName);
          break;
        case JournalMove::Kind::Create:
          if (!IsMade(move)) break;
          if (Exists(staged, name)) {
            RemoveTree(into, name);
          } else {
            back = MoveWithoutReplacing(into, name, staged, name);
          }
          break;
        case JournalMove::Kind::Remove:
          if (IsMade(move)) back = MoveWithoutReplacing(m_staging, AsideName(move.aside), into, name);
          break;
      }
      if (!back) {
        throw HostError(ExitStatus::GenerationFailed, "cannot roll back the interrupted run into " +
                                                          MessagePath(m_shown.parent_path()) + ": moving " + move.path +
                                                          " back failed: " + Reason(back.Error()) +
                                                          "; what it had replaced is in " + MessagePath(m_shown));
      }
      changed.Add(into.Handle().Get());
      changed.Add(staged.Handle().Get());
    }
    static_cast<void>(changed.Flush());
  }

 private:
  std::vector<std::string> Parts(const JournalMove& move) const {
    ErrorOr<std::vector<std::string>> parts = CheckedProjectPath(move.path, MoveJournal::kName, 0);
    return std::move(parts).ReleaseValue();  // MoveJournal::Read checked it
  }

  const OpenFolder& Folder(OpenedTree& tree, const std::vector<std::string>& parts) {
    const ErrorOr<const OpenFolder*> folder = tree.Folder(parts, parts.size() - 1);
    if (!folder) {
      throw HostError(ExitStatus::InputRefused, "cannot recover the interrupted run in " + MessagePath(m_shown) +
                                                    ": the folder of " + JoinedParts(parts, parts.size()) +
                                                    " cannot be opened: " + Reason(folder.Error()) +
                                                    " (links are not followed)");
    }
    return *folder.Value();
  }

  static bool Exists(const OpenFolder& folder, const std::string& name) {
    const ErrorOr<EntryIdentity> entry = folder.Identity(name);
    return entry && entry.Value().Exists();
  }

  static bool Holds(const OpenFolder& folder, const std::string& name, std::uint64_t hash) {
    const ErrorOr<std::string> bytes = folder.ReadBytes(name, kLongestComparedFile);
    return bytes && JournalHash(bytes.Value()) == hash;
  }

  // The exchange a crash cut short between its moves: the spare is taken, and one of its two
  // places is free. Null where none was.
  const JournalMove* CutShort() {
    if (!Exists(m_staging, kExchangeSpareName)) return nullptr;
    std::vector<const JournalMove*> found;
    for (const JournalMove& move : m_journal.moves) {
      if (move.kind != JournalMove::Kind::Exchange) continue;
      const std::vector<std::string> parts = Parts(move);
      const bool whole =
          Exists(Folder(m_destination, parts), parts.back()) && Exists(Folder(m_stagedTree, parts), parts.back());
      if (!whole) found.push_back(&move);
    }
    if (found.size() == 1) return found.front();
    throw HostError(ExitStatus::InputRefused, "cannot recover the interrupted run in " + Utf8Text(m_shown) + ": " +
                                                  kExchangeSpareName + " holds a file, but not one single exchange lacks one of its two");
  }

  bool IsMade(const JournalMove& move) {
    const std::vector<std::string> parts = Parts(move);
    const OpenFolder& into = Folder(m_destination, parts);
    const std::string& name = parts.back();
    switch (move.kind) {
      case JournalMove::Kind::Exchange: {
        const OpenFolder& staged = Folder(m_stagedTree, parts);
        // Cut short (only a dry run sees it so): the spare's entry goes back to the staged place.
        if (&move == CutShort()) return !Holds(m_staging, kExchangeSpareName, move.hash);
        // Where both hold the staged bytes (the run replaced a file with its own bytes), either
        // way is the same, and it counts as not made.
        return Holds(into, name, move.hash) && !Holds(staged, name, move.hash);
      }
      case JournalMove::Kind::Create: return Exists(into, name);
      case JournalMove::Kind::Remove: {
        const ErrorOr<EntryIdentity> aside = m_staging.Identity(AsideName(move.aside));
        if (!aside || !aside.Value().Exists()) return false;
        // A power loss between the flushes of the two folders can leave the file at both names:
        // the move is not made, and the aside name goes with the staging folder.
        const ErrorOr<EntryIdentity> left = into.Identity(name);
        return !left || !left.Value().SameFile(aside.Value());
      }
    }
    return false;
  }

  OpenedTree m_destination;
  const OpenFolder& m_staging;
  OpenedTree m_stagedTree;
  fs::path m_shown;
  MoveJournal m_journal;
};

// What is found of the run in `staging` and what is done about it.
std::string Recover(const OpenFolder& destination, const OpenFolder& staging, const fs::path& shown, bool dryRun) {
  const std::string shownJournal = MessagePath(shown / MoveJournal::kName);
  const ErrorOr<std::string> text = staging.ReadBytes(MoveJournal::kName, kLongestJournal);
  if (!text) throw HostError(ExitStatus::InputRefused, "cannot read " + shownJournal + ": " + Reason(text.Error()));
  const MoveJournal journal = MoveJournal::Read(text.Value(), shownJournal);
  const std::string run = "the run into " + MessagePath(shown.parent_path()) + " that was interrupted (" + MessagePath(shown) + ")";
  if (!journal.complete) {
    return run + (dryRun ? " had made no move; the next run that writes into it removes what it left"
                         : " had made no move; what it left was removed");
  }
  const ErrorOr<OpenFolder> staged = staging.OpenBelow(ProjectWriter::kStagedFolderName);
  if (!staged) throw HostError(ExitStatus::InputRefused, "cannot recover " + run + ": " + Reason(staged.Error()));
  InterruptedRun interrupted(destination, staging, staged.Value(), shown, journal);
  if (!dryRun) interrupted.UndoCutShortExchange();
  const std::size_t made = interrupted.Made();
  const std::string count = std::to_string(made) + " of its " + std::to_string(journal.moves.size()) + " moves";
  const bool finished = made == journal.moves.size();
  const std::string gitIndex =
      finished && journal.gitIndexAfter
          ? "; it may not have entered its conflicts in git's index (git status may not show them as unmerged)"
          : "";
  if (dryRun) {
    return run + " had made " + count + "; the next run that writes into it " +
           (finished ? "finishes it: the files and the record stay the new ones" + gitIndex
                     : "rolls it back: the files and the record as they were before it");
  }
  if (!finished) interrupted.RollBack();
  return run + " had made " + count + (finished ? "; it was finished: the files and the record are the new ones" + gitIndex
                                               : "; it was rolled back: the files and the record are as they were before it");
}

}  // namespace

std::vector<std::string> RecoverInterruptedRuns(const fs::path& destination, bool dryRun) {
  std::vector<std::string> notes;
  const ErrorOr<OpenFolder> opened = OpenFolder::Open(destination);
  if (!opened) return notes;
  const ErrorOr<std::vector<std::string>> names = opened.Value().List();
  if (!names) return notes;
  const std::string marked = MarkedDestination(destination);
  for (const std::string& name : names.Value()) {
    if (!IsStagingFolderName(name)) continue;
    const fs::path path = destination / Utf8Path(name);
    if (StagingMarkerOf(path) != marked || FolderLock::IsHeld(path)) continue;
    const ErrorOr<OpenFolder> staging = opened.Value().OpenBelow(name);
    if (!staging) continue;
    const ErrorOr<EntryIdentity> journal = staging.Value().Identity(MoveJournal::kName);
    if (!journal || !journal.Value().Exists()) continue;
    notes.push_back(Recover(opened.Value(), staging.Value(), path, dryRun));
    if (!dryRun) {
      RemoveTree(opened.Value(), name);
      static_cast<void>(opened.Value().Flush());
    }
  }
  return notes;
}
