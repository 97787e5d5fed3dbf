// Deciding per file what an update does, three-way merging where both sides changed it.
#include "host/writing/MergePlan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/base/Utf8Path.h"
#include "host/base/Utf8Sequence.h"
#include "host/base/WholeFile.h"
#include "host/writing/LineEnds.h"
#include "host/writing/Merger.h"
#include "host/writing/ProjectRecord.h"
#include "host/writing/UpdateUndo.h"

namespace fs = std::filesystem;

namespace {

// The file of the project as it is on disk; nothing when it does not exist.
std::optional<std::string> ReadYours(const fs::path& destination, const std::string& path) {
  const fs::path file = destination / path;
  // Throws in every case, so the lines after a call can rely on its check having passed.
  const auto refuse = [&](const std::string& why) {
    throw HostError(ExitStatus::InputRefused, "cannot update " + MessagePath(ShownPath(file)) + ": " + why);
  };
  std::error_code error;
  // Looks at the entry itself and not at what a link points to; a link whose target is gone is
  // therefore refused too, not taken for a missing file.
  const fs::file_status status = fs::symlink_status(file, error);
  if (!fs::exists(status)) return std::nullopt;
  if (fs::is_symlink(status)) refuse("it is a symbolic link (an update does not follow links)");
  if (!fs::is_regular_file(status)) refuse("it is not a plain file");
  ErrorOr<std::string> bytes = ReadWholeFile(file);
  if (!bytes) refuse("it cannot be read: " + bytes.Error().SystemReason());
  return std::move(bytes.Value());
}

// "1 merged with your edits" after what `counts` holds, when there are any.
void Count(std::string& counts, std::size_t count, const char* what) {
  if (count == 0) return;
  // Separates with a comma only after an earlier count, as in "2 replaced, 1 merged with your
  // edits".
  counts += (counts.empty() ? "" : ", ") + std::to_string(count) + " " + what;
}

// The outcomes that put new bytes at the file's own path. Change() reads `after` without a check
// for these, so an outcome added here must have it set. Conflicts belongs to them because the text
// with markers is written; Removed does not, and callers test it apart.
bool Writes(MergePlan::Outcome outcome) {
  using Outcome = MergePlan::Outcome;
  return outcome == Outcome::Replaced || outcome == Outcome::Merged || outcome == Outcome::Conflicts ||
         outcome == Outcome::Added;
}

// Adds to `undo` each folder on the way to `path` (and `path` itself where `whole`) that does not
// stand in `destination` yet: the update makes it, and its undo removes it where it is empty.
void AddMadeFolders(const fs::path& destination, const std::string& path, std::vector<UpdateUndo::Entry>& undo,
                    bool whole = false) {
  for (std::size_t end = path.find('/'); ; end = path.find('/', end + 1)) {
    // For "a/b/c.txt" the rounds look at "a" and "a/b" and stop here; with `whole` one more round
    // takes the full path, since substr up to npos is all of it.
    if (end == std::string::npos && !whole) return;
    const std::string folder = path.substr(0, end);
    std::error_code error;
    if (fs::symlink_status(destination / Utf8Path(folder), error).type() == fs::file_type::not_found) {
      // Files that share a new folder would each list it. As the shorter paths are looked at
      // first, a folder enters the list after its parents.
      const bool listed = std::any_of(undo.begin(), undo.end(), [&](const UpdateUndo::Entry& entry) {
        return entry.kind == UpdateUndo::Kind::Folder && entry.path == folder;
      });
      if (!listed) undo.push_back({UpdateUndo::Kind::Folder, folder, {}});
    }
    if (end == std::string::npos) return;
  }
}

}  // namespace

// The hyphenated names are single words, which Description() opens up into spaces. Unchanged,
// KeptChanged and LeftOut share "kept", so a name does not lead back to one outcome.
const char* MergePlan::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Unchanged: return "kept";
    case Outcome::Replaced: return "replaced";
    case Outcome::Merged: return "merged";
    case Outcome::Conflicts: return "conflict";
    case Outcome::Added: return "created";
    case Outcome::StaysDeleted: return "stays-deleted";
    case Outcome::Removed: return "removed";
    case Outcome::KeptChanged: return "kept";
    case Outcome::NotText: return "not-text";
    case Outcome::LeftOut: return "kept";
  }
  return "kept";
}

// Text here is valid UTF-8 without a NUL byte, and empty input counts as text. One bad byte
// anywhere makes the whole file not text, which keeps it out of the line merge.
bool MergePlan::IsText(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080, kLowBits = 0x0101010101010101;
  for (std::size_t at = 0; at < bytes.size();) {
    // Eight bytes at a time while they are ASCII without a NUL.
    if (bytes.size() - at >= sizeof(std::uint64_t)) {
      // Copied instead of read through a cast pointer, as `at` can stand at any alignment after a
      // longer sequence.
      std::uint64_t eight = 0;
      std::memcpy(&eight, bytes.data() + at, sizeof eight);
      // The first test finds bytes of 0x80 and up, the second a zero byte: 0x00 less 0x01 borrows
      // to 0xFF, whose high bit stays set, while 0x41 less 0x01 is 0x40 and leaves none. A block
      // that fails is not rejected; one character is stepped over below and the next eight bytes
      // are tried.
      if ((eight & kHighBits) == 0 && ((eight - kLowBits) & ~eight & kHighBits) == 0) {
        at += sizeof eight;
        continue;
      }
    }
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0) return false;
    if (byte < 0x80) {
      ++at;
      continue;
    }
    char32_t ch = 0;
    const std::size_t length = Utf8Sequence(bytes.substr(at), ch);
    // Length 0 is a broken sequence; returning here also keeps the loop from standing still.
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// Decides an outcome for each file from three sides: the bytes on disk (`before`), those last
// generated (`base`) and those generated now. The first loop takes what is generated now, the
// second what was generated last time and no longer is. Nothing is written here; the other methods
// only read the outcomes and the `after` bytes settled in these loops.
MergePlan::MergePlan(const fs::path& destination, const GeneratedProject& generated,
                     const std::map<std::string, std::string>& base, const std::set<std::string>& leftOut)
    : m_destination(destination) {
  for (const GeneratedFile& theirs : generated.files) {
    // `after` starts as the generated bytes, which is already right for an added file; the other
    // branches replace or clear it.
    File file{theirs.path, Outcome::Unchanged, ReadYours(destination, theirs.path), theirs.bytes, theirs.bytes, {}};
    // Tested before the file's absence, because a file left out may well be missing on disk and
    // would otherwise pass for one the user deleted.
    if (leftOut.contains(theirs.path)) {
      file.outcome = Outcome::LeftOut;
      file.after = file.before;
      m_files.push_back(std::move(file));
      continue;
    }
    const auto found = base.find(theirs.path);
    // No ancestor and an empty ancestor differ: the first was not generated last time, the second
    // was generated as an empty file.
    const std::optional<std::string> ancestor =
        found != base.end() ? std::optional<std::string>(WithLfEnds(found->second)) : std::nullopt;
    if (!file.before) {
      // Missing on disk though generated last time means the user removed it, and the update
      // respects that. Without an ancestor it is simply new.
      file.outcome = ancestor ? Outcome::StaysDeleted : Outcome::Added;
      if (ancestor) file.after.reset();
      m_files.push_back(std::move(file));
      continue;
    }
    // Sides are compared and merged whatever their line ends; the result takes those on disk.
    const LineEnd end = MostUsedLineEnd(*file.before, MostUsedLineEnd(theirs.bytes, LineEnd::CrLf));
    const std::string yours = WithLfEnds(*file.before), generatedNow = WithLfEnds(theirs.bytes);
    file.after = file.before;
    file.base = WithLineEnds(ancestor.value_or(std::string()), end);
    file.theirs = WithLineEnds(generatedNow, end);
    // Either you already have the new text, or generating gave the same as last time; in the
    // second case your edits stay as they are.
    if (yours == generatedNow || (ancestor && generatedNow == *ancestor)) {
      file.outcome = Outcome::Unchanged;
    } else if (ancestor && yours == *ancestor) {
      // Nothing was edited since the last generation, so the new text can be taken whole without a
      // merge.
      file.outcome = Outcome::Replaced;
      file.after = WithLineEnds(generatedNow, end);
    } else if (!IsText(*file.before)) {
      // Reached only when both sides changed, so an unedited binary file is still replaced above.
      // `after` stays what is on disk.
      file.outcome = Outcome::NotText;
      file.theirs = theirs.bytes;  // as generated: the file on disk has no lines to follow
    } else {
      // A file of that name that was not generated last time merges from an empty base.
      Merger::Merged merged = Merger::MergeFile(ancestor.value_or(std::string()), yours, generatedNow);
      file.outcome = merged.conflicts ? Outcome::Conflicts : Outcome::Merged;
      file.after = WithLineEnds(merged.bytes, end);
    }
    const bool writes = file.outcome == Outcome::Replaced || file.outcome == Outcome::Merged;
    // A merge can end in exactly what is on disk, for instance when you had made the generated
    // change yourself along with others; then there is nothing to write, back up or undo. A file
    // with mixed line ends still differs, as the result has one kind. Conflicts are left out of
    // this test, so they stay reported.
    if (writes && file.after == file.before) file.outcome = Outcome::Unchanged;
    m_files.push_back(std::move(file));
  }
  for (const auto& [path, bytes] : base) {
    bool generatedNow = false;
    for (const GeneratedFile& theirs : generated.files) generatedNow = generatedNow || theirs.path == path;
    if (generatedNow) continue;
    // `after` begins empty, which is what a removal needs; the outcomes that keep the file set it
    // back to `before`.
    File file{path, Outcome::Unchanged, ReadYours(destination, path), std::nullopt, {}, {}};
    if (leftOut.contains(path)) {
      file.outcome = Outcome::LeftOut;
      file.after = file.before;
      m_files.push_back(std::move(file));
      continue;
    }
    // Already gone from disk and no longer generated: both sides agree, so the plan holds no entry
    // for it.
    if (!file.before) continue;
    // Only an unedited file is removed. Line ends alone do not count as an edit, so a file checked
    // out with CR LF is still removed when its base has LF.
    file.outcome = WithLfEnds(*file.before) == WithLfEnds(bytes) ? Outcome::Removed : Outcome::KeptChanged;
    if (file.outcome == Outcome::KeptChanged) file.after = file.before;
    m_files.push_back(std::move(file));
  }
}

bool MergePlan::ChangesProject() const {
  for (const File& file : m_files) {
    // NotText leaves the file itself alone but counts, since Change() writes the generated version
    // under the record's folder for new versions.
    if (Writes(file.outcome) || file.outcome == Outcome::Removed || file.outcome == Outcome::NotText) return true;
  }
  return false;
}

std::vector<std::string> MergePlan::Conflicts() const {
  std::vector<std::string> paths;
  for (const File& file : m_files) {
    // A file that is not text waits for the user's decision just as a marked one does, though it
    // holds no markers.
    if (file.outcome == Outcome::Conflicts || file.outcome == Outcome::NotText) paths.push_back(file.path);
  }
  return paths;
}

GeneratedProject MergePlan::Result() const {
  GeneratedProject result;
  for (const File& file : m_files) {
    // Files without `after` drop out: those removed, those that stay deleted, and those left out
    // and absent on disk.
    if (file.after) result.files.push_back({file.path, *file.after, false});
  }
  return result;
}

std::string MergePlan::Description() const {
  std::string text = "What happens to the files:\n";
  for (const File& file : m_files) {
    std::string outcome = OutcomeName(file.outcome);
    std::replace(outcome.begin(), outcome.end(), '-', ' ');
    text += " " + file.path + ": " + outcome + "\n";
  }
  return text;
}

std::string MergePlan::Counts() const {
  std::size_t replaced = 0, merged = 0, added = 0, removed = 0;
  for (const File& file : m_files) {
    // A comparison adds 1 or 0.
    replaced += file.outcome == Outcome::Replaced;
    merged += file.outcome == Outcome::Merged;
    added += file.outcome == Outcome::Added;
    removed += file.outcome == Outcome::Removed;
  }
  std::string counts;
  Count(counts, replaced, "replaced");
  Count(counts, merged, "merged with your edits");
  // This number takes in the files that are not text, as Conflicts() lists both. With no outcome
  // to count, the text returned is empty.
  Count(counts, Conflicts().size(), "with conflicts");
  Count(counts, added, "added");
  Count(counts, removed, "removed");
  return counts;
}

// Files marked with conflicts are not told of here but by ConflictWarnings(), so a caller that
// wants the full account needs both.
std::vector<Message> MergePlan::Findings(bool dryRun, bool answersChanged,
                                         const std::function<bool(const std::string& path)>& templatesList) const {
  const auto shown = [&](const std::string& path) { return MessagePath(ShownPath(m_destination / path)); };
  const auto inRecord = [&](const char* folder, const std::string& path) {
    return shown(std::string(folder) + "/" + path);
  };
  std::vector<Message> findings;
  const auto note = [&](std::string text) { findings.push_back({Message::Kind::Note, std::move(text)}); };
  for (const File& file : m_files) {
    switch (file.outcome) {
      case Outcome::StaysDeleted:
        note(shown(file.path) + " stays deleted (you removed it); the new answers' version is in " +
             inRecord(ProjectRecord::kBase, file.path));
        break;
      case Outcome::LeftOut:
        note(shown(file.path) + " is left out by git's sparse checkout (skip-worktree), so it " +
             (dryRun ? "would not be" : "was not") + " updated, and its base stays as last generated");
        break;
      case Outcome::NotText:
        findings.push_back({Message::Kind::Warning,
                            shown(file.path) + " is not text, so it " + (dryRun ? "would not be" : "was not") +
                                " merged: yours is kept, and the new version " + (dryRun ? "would be" : "is") +
                                " in " + inRecord(ProjectRecord::kNew, file.path)});
        break;
      // With unchanged answers only the templates can be the cause. With changed answers, a path
      // `templatesList` accepts is put down to the answers alone, any other to both.
      case Outcome::KeptChanged: {
        // What stopped generating it: the new answers, the templates, or both.
        const char* cause = !answersChanged             ? "the templates"
                            : templatesList(file.path) ? "the new answers"
                                                       : "the new answers and the templates";
        note("kept " + shown(file.path) + ": " + cause + " no longer generate it, but you changed it");
        break;
      }
      default: break;
    }
  }
  return findings;
}

std::vector<std::string> MergePlan::ConflictWarnings(bool dryRun) const {
  std::vector<std::string> warnings;
  for (const File& file : m_files) {
    if (file.outcome != Outcome::Conflicts) continue;
    warnings.push_back(MessagePath(ShownPath(m_destination / file.path)) + (dryRun ? ": would have" : ": has") +
                       " conflicts: you and the new answers changed the same lines (marked " + Merger::kYoursMarker +
                       " and " + Merger::kTheirsMarker + ")");
  }
  return warnings;
}

std::optional<std::string> MergePlan::ResolvingNote(bool inGit) const {
  // Looks for marked files only, and not at Conflicts(), because the advice on marker lines does
  // not fit a file that is not text.
  const bool marked = std::any_of(m_files.begin(), m_files.end(),
                                  [](const File& file) { return file.outcome == Outcome::Conflicts; });
  if (!marked) return std::nullopt;
  return std::string("to resolve a conflict, keep what you want between ") + Merger::kYoursMarker + " (yours), " +
         Merger::kBaseMarker + " (as last generated), " + Merger::kSeparator + " and " + Merger::kTheirsMarker +
         " (new), and remove the marker lines" +
         (inGit ? "; or run git mergetool, which sees the conflicts in git's index; then commit before the next update"
                : "") +
         "; your versions are in " + MessagePath(ShownPath(m_destination / ProjectRecord::kPrevious));
}

// Gathers the update as one change: files to write and remove, the bytes expected on disk, the
// undo list and the new record. The order matters: the lists for the record's folders must be full
// before replaceFolder compares them with what is there, and `undo` before its manifest is made.
GeneratedProject MergePlan::Change(const GeneratedProject& generated, const std::string& answersText,
                                   const std::string& recordedAnswers,
                                   const std::map<std::string, std::string>& recordedBase,
                                   const std::map<std::string, std::string>& baseFolder) const {
  using Undo = UpdateUndo;
  std::vector<Undo::Entry> undo;
  GeneratedProject change;
  change.directories = generated.directories;
  std::vector<GeneratedFile> previous;
  std::vector<GeneratedFile> newVersions;
  // `whole` is set because the path is itself a folder; for files below, only the folders leading
  // to them are looked at.
  for (const std::string& directory : generated.directories) AddMadeFolders(m_destination, directory, undo, true);
  for (const File& file : m_files) {
    // Holds the bytes the decision was made from, for files that stay untouched as well.
    if (file.before) change.expected.emplace(file.path, *file.before);
    if (file.outcome == Outcome::NotText) {
      newVersions.push_back({std::string(ProjectRecord::kNew) + "/" + file.path, file.theirs, false});
    }
    if (Writes(file.outcome)) {
      change.files.push_back({file.path, *file.after, false});
      // The entry carries the bytes this update writes, and its kind tells whether a file stood
      // there before.
      undo.push_back({file.before ? Undo::Kind::Written : Undo::Kind::Created, file.path, *file.after});
      if (!file.before) AddMadeFolders(m_destination, file.path, undo);
    }
    if (file.outcome == Outcome::Removed) {
      change.removals.push_back(file.path);
      undo.push_back({Undo::Kind::Removed, file.path, {}});
    }
    // An added file has no earlier version to keep, hence the test of `before`.
    if ((Writes(file.outcome) || file.outcome == Outcome::Removed) && file.before) {
      previous.push_back({std::string(ProjectRecord::kPrevious) + "/" + file.path, *file.before, false});
    }
  }
  // previous/ holds what this update replaced, not what an earlier one did, and new/ what this
  // one could not merge.
  const auto replaceFolder = [&](const char* folder, const std::vector<GeneratedFile>& files) {
    // Leaves the folder holding exactly `files`. If it has a and b and the new list is b and c, a
    // is removed, b is overwritten and c is added; a path is never put in both lists by this step.
    for (const auto& [path, bytes] : ProjectRecord::ReadFolder(m_destination, folder)) {
      const std::string full = std::string(folder) + "/" + path;
      change.expected.emplace(full, bytes);
      bool writtenNow = false;
      for (const GeneratedFile& file : files) writtenNow = writtenNow || file.path == full;
      if (!writtenNow) change.removals.push_back(full);
    }
    change.files.insert(change.files.end(), files.begin(), files.end());
  };
  // Has to come before the manifest is made below, or the undo list would not name these files.
  for (const GeneratedFile& file : newVersions) undo.push_back({Undo::Kind::Created, file.path, file.bytes});
  // An update that changes nothing keeps the last one's previous/ and undo list.
  if (ChangesProject() || answersText != recordedAnswers) {
    // The answers and base recorded before this update go along with the replaced files, so
    // previous/ holds the old record too. They join the list before replaceFolder runs, which
    // would otherwise mark older copies at the same paths for removal.
    previous.push_back({std::string(ProjectRecord::kPrevious) + "/" + ProjectRecord::kAnswers, recordedAnswers, false});
    for (const auto& [path, bytes] : recordedBase) {
      previous.push_back({std::string(ProjectRecord::kPrevious) + "/" + ProjectRecord::kBase + "/" + path, bytes, false});
    }
    replaceFolder(ProjectRecord::kPrevious, previous);
    change.files.push_back({Undo::kManifest, Undo::Manifest(undo), false});
  }
  // Runs even when nothing changed; an empty list then clears the versions an earlier update put
  // there.
  replaceFolder(ProjectRecord::kNew, newVersions);
  // A file left out was not updated: its base stays the one it was generated from.
  GeneratedProject based = generated;
  std::erase_if(based.files, [&](const GeneratedFile& file) { return IsLeftOut(file.path); });
  for (const auto& [path, bytes] : recordedBase) {
    // A left-out file without a recorded base gets none, rather than the version generated now,
    // which never reached the project.
    if (IsLeftOut(path)) based.files.push_back({path, bytes, false});
  }
  ProjectRecord::Add(change, based, answersText, baseFolder);
  return change;
}

bool MergePlan::IsLeftOut(const std::string& path) const {
  return std::any_of(m_files.begin(), m_files.end(),
                     [&](const File& file) { return file.path == path && file.outcome == Outcome::LeftOut; });
}

std::string MergePlan::Diff() const {
  std::string diff;
  for (const File& file : m_files) {
    // A missing file differs from an empty one here, so additions and removals show. Files that
    // stay deleted are missing on both sides and show nothing, and conflicts appear with their
    // markers.
    if (file.before != file.after) diff += Merger::Diff(file.path, file.before, file.after);
  }
  return diff;
}
