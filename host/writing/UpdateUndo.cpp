// Writing and reading the undo manifest, and planning the undo.
#include "host/writing/UpdateUndo.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/base/WholeFile.h"
#include "host/writing/ProjectPath.h"
#include "host/writing/ProjectRecord.h"

namespace fs = std::filesystem;

namespace {

// Records an update as a list of lines and turns that list back into a change that undoes it.
// Manifest writes a line for each entry; Change reads them through ReadManifest, compares the
// files on disk with the recorded fingerprints, and plans what to write, what to remove and which
// contents it expects to find. Planning alters nothing on disk. Once the planned change has been
// made, RemoveEmptyFolders takes the folders that Change listed.
constexpr std::string_view kHeader = "# tidewell undo\n";
// More than a generated file can hold: what is larger was not written by the update.
constexpr std::size_t kLargestFile = std::size_t(1) << 30;

// FNV-1a of the bytes with their size: enough to tell a file changed since it was written.
std::string Fingerprint(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  // Without the cast a byte above 127 would be sign-extended where char is signed, and the same
  // file would get another fingerprint there.
  for (const char ch : bytes) hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
  char text[48];
  // 16 hex digits, a dash and at most 20 digits of size fit in 48 characters. An empty file gives
  // "cbf29ce484222325-0".
  std::snprintf(text, sizeof text, "%016" PRIx64 "-%zu", hash, bytes.size());
  return text;
}

const char* NameOf(UpdateUndo::Kind kind) {
  switch (kind) {
    case UpdateUndo::Kind::Written: return "written";
    case UpdateUndo::Kind::Created: return "created";
    case UpdateUndo::Kind::Removed: return "removed";
    case UpdateUndo::Kind::Folder: return "folder";
  }
  return "";
}

struct ReadEntry {
  UpdateUndo::Kind kind;
  std::string path;
  std::string fingerprint;
  std::vector<std::string> parts;  // of the path, checked
  std::string place;               // the list's file and line, for messages
};

// Never returns, so the code after a check can use the checked value at once.
[[noreturn]] void Refuse(const std::string& message) { throw HostError(ExitStatus::InputRefused, message); }

std::vector<ReadEntry> ReadManifest(const fs::path& destination) {
  const fs::path path = destination / UpdateUndo::kManifest;
  ErrorOr<std::string> read = ReadWholeFile(path);
  if (!read && read.Error().systemError == std::errc::no_such_file_or_directory) {
    Refuse("cannot undo: " + MessagePath(ShownPath(destination)) + " has no update to undo (" + MessagePath(ShownPath(path)) +
           " is missing)");
  }
  if (!read) Refuse("cannot undo: " + MessagePath(ShownPath(path)) + " cannot be read: " + read.Error().SystemReason());
  const std::optional<std::string> text = std::move(read.Value());
  if (!text->starts_with(kHeader)) Refuse("cannot undo: " + MessagePath(ShownPath(path)) + " is not a tidewell undo list");
  std::vector<ReadEntry> entries;
  const std::string shown = MessagePath(ShownPath(path));
  int lineNumber = 1;
  for (std::size_t at = kHeader.size(); at < text->size();) {
    // A last line without a line end is still read: the end is then the text's size, and `at`
    // passes it, which ends the loop.
    const std::size_t end = std::min(text->find('\n', at), text->size());
    const std::string line = text->substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    // KIND FINGERPRINT PATH
    const std::size_t first = line.find(' '), second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) Refuse("cannot undo: " + shown + ":" + std::to_string(lineNumber) + " is a broken line");
    const std::string kind = line.substr(0, first);
    // The kind starts as Written, which is why the chain below has no assignment for "written" and
    // only rejects unknown words.
    ReadEntry entry{UpdateUndo::Kind::Written, line.substr(second + 1), line.substr(first + 1, second - first - 1), {},
                    shown + ":" + std::to_string(lineNumber)};
    // A path that fails the check throws here, before Change joins it to the destination.
    entry.parts = CheckedProjectPath(entry.path, shown, lineNumber).ValueOrThrow();
    if (kind == "created") {
      entry.kind = UpdateUndo::Kind::Created;
    } else if (kind == "removed") {
      entry.kind = UpdateUndo::Kind::Removed;
    } else if (kind == "folder") {
      entry.kind = UpdateUndo::Kind::Folder;
    } else if (kind != "written") {
      Refuse("cannot undo: " + shown + ":" + std::to_string(lineNumber) + " is a broken line");
    }
    // Change handles the record's answers, base and old versions itself, so an entry may name a
    // record file only below kNew.
    if (ProjectRecord::Holds(entry.path) && !entry.path.starts_with(std::string(ProjectRecord::kNew) + "/")) {
      Refuse("cannot undo: " + shown + ":" + std::to_string(lineNumber) + " names the record's own file " +
             EscapedPath(entry.path));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

std::string UpdateUndo::Manifest(const std::vector<Entry>& entries) {
  std::string text(kHeader);
  for (const Entry& entry : entries) {
    // A removal or a folder has no bytes to compare later; the "-" keeps the line at three fields,
    // as ReadManifest needs.
    const bool file = entry.kind != Kind::Removed && entry.kind != Kind::Folder;
    text += std::string(NameOf(entry.kind)) + " " + (file ? Fingerprint(entry.bytes) : "-") + " " + entry.path + "\n";
  }
  return text;
}

// `changed` and `discarded` are appended to, while `folders` is overwritten. `discarded` is also
// searched near the end, so paths already in it would keep old discarded files from being removed.
// A refusal can leave the first two partly filled.
GeneratedProject UpdateUndo::Change(const fs::path& destination, bool force, std::vector<Undone>& changed,
                                    std::vector<std::string>& discarded, std::vector<std::string>& folders) {
  const std::vector<ReadEntry> entries = ReadManifest(destination);
  const std::map<std::string, std::string> previous = ProjectRecord::ReadFolder(destination, ProjectRecord::kPrevious);
  GeneratedProject change;
  std::vector<std::string> changedSince;
  const ErrorOr<OpenFolder> project = OpenFolder::Open(destination);
  if (!project) Refuse("cannot undo: " + MessagePath(ShownPath(destination)) + " cannot be opened: " + project.Error().SystemReason());
  std::set<std::string> emptied;
  for (const ReadEntry& entry : entries) {
    if (entry.kind == Kind::Folder) {
      emptied.insert(entry.path);
      continue;
    }
    const fs::path file = destination / entry.path;
    const ErrorOr<ProjectEntry> read = ReadProjectEntry(project.Value(), entry.parts, kLargestFile);
    if (!read && (read.Error().systemError == std::errc::not_a_directory ||
                  read.Error().systemError == std::errc::too_many_symbolic_link_levels)) {
      Refuse("cannot undo: " + entry.place + ": " + EscapedPath(entry.path) +
             " lies beyond a link or a file, which is not followed");
    }
    if (!read) {
      Refuse("cannot undo: " + entry.place + ": " + MessagePath(ShownPath(file)) +
             " cannot be read: " + read.Error().SystemReason());
    }
    const bool exists = read.Value().kind != EntryKind::Missing;
    std::optional<std::string> now;
    // Something other than a file in its place leaves `now` empty: it exists, but has no bytes to
    // compare or keep.
    if (read.Value().kind == EntryKind::File) now = read.Value().bytes;
    if (now) change.expected.emplace(entry.path, *now);
    // A removed file is as the update left it when nothing is there, others when the fingerprint
    // matches. So a removed file made again, or a created one since deleted, counts as changed.
    const bool asWritten = entry.kind == Kind::Removed ? !exists : now && Fingerprint(*now) == entry.fingerprint;
    if (!asWritten) changedSince.push_back(MessagePath(ShownPath(file)));
    if (!asWritten && now) {
      // This takes effect only with `force`, as the plan is otherwise refused below once a file
      // has changed.
      change.files.push_back({std::string(ProjectRecord::kDiscarded) + "/" + entry.path, *now, false});
      discarded.push_back(entry.path);
    }
    const bool inProject = !ProjectRecord::Holds(entry.path);
    if (entry.kind == Kind::Created) {
      // A created file that is already gone needs no removal.
      if (now) change.removals.push_back(entry.path);
      if (now && inProject) changed.push_back({entry.path, true});
    } else {
      // Written and removed files are both put back from their old version; without one the undo
      // is refused, even with `force`.
      const auto old = previous.find(entry.path);
      if (old == previous.end()) {
        Refuse("cannot undo: the old version of " + entry.path + " is missing from " +
               MessagePath(ShownPath(destination / ProjectRecord::kPrevious)));
      }
      change.files.push_back({entry.path, old->second, false});
      if (inProject) changed.push_back({entry.path, false});
    }
  }
  // Checked after the loop, so that the message names all the changed files at once.
  if (!changedSince.empty() && !force) {
    std::string list;
    for (const std::string& path : changedSince) list += (list.empty() ? "" : ", ") + path;
    Refuse("cannot undo the last update: " + list + " changed since it (--force undoes it anyway)");
  }
  // The record as it was: previous/.tidewell/ holds its answers and base.
  const auto oldAnswers = previous.find(ProjectRecord::kAnswers);
  if (oldAnswers == previous.end()) Refuse("cannot undo: the old record is missing from previous/");
  change.files.push_back({ProjectRecord::kAnswers, oldAnswers->second, false});
  const std::string basePrefix = std::string(ProjectRecord::kBase) + "/";
  std::map<std::string, std::string> oldBase;
  for (const auto& [path, bytes] : previous) {
    // With the prefix cut off, these paths compare directly with those read from the present base
    // below.
    if (path.starts_with(basePrefix)) oldBase.emplace(path.substr(basePrefix.size()), bytes);
  }
  for (const auto& [path, bytes] : oldBase) change.files.push_back({basePrefix + path, bytes, false});
  for (const auto& [path, bytes] : ProjectRecord::ReadFolder(destination, ProjectRecord::kBase)) {
    change.expected.emplace(basePrefix + path, bytes);
    // A base file that the old record lacks would otherwise outlive the undo.
    if (!oldBase.contains(path)) change.removals.push_back(basePrefix + path);
  }
  // One step back: the undo list and the old versions go.
  for (const auto& [path, bytes] : previous) {
    const std::string full = std::string(ProjectRecord::kPrevious) + "/" + path;
    change.expected.emplace(full, bytes);
    change.removals.push_back(full);
  }
  // discarded/ holds what this undo discards, not what an earlier one did.
  for (const auto& [path, bytes] : ProjectRecord::ReadFolder(destination, ProjectRecord::kDiscarded)) {
    const std::string full = std::string(ProjectRecord::kDiscarded) + "/" + path;
    change.expected.emplace(full, bytes);
    // A path discarded by this undo is already among the files to write, so it must not be listed
    // for removal too.
    if (std::find(discarded.begin(), discarded.end(), path) == discarded.end()) change.removals.push_back(full);
  }
  // With the manifest gone, a second undo is refused as having nothing to undo.
  change.removals.push_back(kManifest);
  // The record's folders that the undo empties held only what the undone update put there.
  for (const std::string& removal : change.removals) {
    // Walks up through the parents: "a/b/c.txt" gives "a/b", then "a". Stopping at slash 0 keeps
    // `slash - 1` from wrapping round.
    for (std::size_t slash = removal.rfind('/'); slash != std::string::npos && slash > 0;
         slash = removal.rfind('/', slash - 1)) {
      const std::string folder = removal.substr(0, slash);
      if (ProjectRecord::Holds(folder) && folder != ProjectRecord::kFolder) emptied.insert(folder);
    }
  }
  folders.assign(emptied.begin(), emptied.end());
  // More slashes sort first, so "a/b/c" comes before "a/b": a folder can be empty only after those
  // inside it are gone.
  std::stable_sort(folders.begin(), folders.end(), [](const std::string& one, const std::string& other) {
    return std::count(one.begin(), one.end(), '/') > std::count(other.begin(), other.end(), '/');
  });
  return change;
}

// Takes the folders in the order given, so Change's deepest-first order must be kept. Failures are
// passed over without a report.
void UpdateUndo::RemoveEmptyFolders(const fs::path& destination, const std::vector<std::string>& folders) {
  const ErrorOr<OpenFolder> project = OpenFolder::Open(destination);
  if (!project) return;
  for (const std::string& folder : folders) {
    const ErrorOr<std::vector<std::string>> parts = CheckedProjectPath(folder, kManifest, 0);
    if (!parts) continue;
    std::optional<OpenFolder> parent;
    bool reached = true;
    // Stops before the last part: for "a/b/c" it opens "a", then "b" in it, and "c" is removed
    // through "b". A path of one part is removed directly from the project folder.
    for (std::size_t i = 0; reached && i + 1 < parts.Value().size(); ++i) {
      ErrorOr<OpenFolder> below = (parent ? *parent : project.Value()).OpenBelow(parts.Value()[i]);
      reached = below.HasValue();
      if (reached) parent.emplace(std::move(below).ReleaseValue());
    }
    // One that holds anything, or is gone, stays as it is.
    if (reached) static_cast<void>((parent ? *parent : project.Value()).RemoveEmptyFolder(parts.Value().back()));
  }
}
