// What an update does to each file of a project: the base is the file as last generated (the
// record's base/), "theirs" the file generated from the new answers, "yours" the file on disk.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Messages.h"
#include "host/writing/GeneratedProject.h"

class MergePlan {
 public:
  enum class Outcome {
    Unchanged,      // nothing to do: the file on disk is already the result
    Replaced,       // you had not changed it: the new version replaces it
    Merged,         // both changed it, in different places
    Conflicts,      // both changed the same lines: written with conflict markers
    Added,          // newly generated
    StaysDeleted,   // you deleted it: it stays deleted
    Removed,        // no longer generated and unchanged by you: removed
    KeptChanged,    // no longer generated, but you changed it: kept
    NotText,        // both changed it, and yours is not text: kept, the new version beside it
    LeftOut,        // sparse checkout leaves it out of the work tree: not updated, its base kept
  };

  // The outcome as the JSON report names it: "kept", "replaced", "merged", "conflict",
  // "created", "stays-deleted", "removed" or "not-text".
  static const char* OutcomeName(Outcome outcome);
  // UTF-8 without a NUL byte: what a line merge can take apart and put together again, and
  // what every generated file is.
  static bool IsText(std::string_view bytes);

  struct File {
    std::string path;  // relative to the project folder
    Outcome outcome = Outcome::Unchanged;
    std::optional<std::string> before;  // on disk now; nothing when missing
    std::optional<std::string> after;   // on disk after the update; nothing when missing
    std::string theirs;                 // generated now (for NotText, written to the record's new/)
    std::string base;                   // as last generated, with the line ends of `before`
  };

  // `leftOut`: the files git's sparse checkout leaves out (skip-worktree), present or not.
  // Throws HostError (input refused) for a file of the project that cannot be read, is a
  // symbolic link or a folder.
  MergePlan(const std::filesystem::path& destination, const GeneratedProject& generated,
            const std::map<std::string, std::string>& base, const std::set<std::string>& leftOut = {});

  const std::vector<File>& Files() const { return m_files; }
  bool ChangesProject() const;
  // The files written with conflict markers and those not text, which need the user.
  std::vector<std::string> Conflicts() const;
  // The project's own files as they stand after the update.
  GeneratedProject Result() const;

  // What the update does to each file, as lines of its confirmation: "README.TXT: stays deleted".
  std::string Description() const;
  // How many files the update replaces, merges, leaves with conflicts (Conflicts), adds and
  // removes: "1 replaced, 2 merged with your edits"; empty when it changes none.
  std::string Counts() const;
  // What a run says of the files before it writes them (a dry run, what it would do): a note for
  // each file that stays deleted, is left out by sparse checkout, or is kept though no longer
  // generated (why: `answersChanged`,
  // and whether the templates still list it), a warning for each that is not text.
  std::vector<Message> Findings(bool dryRun, bool answersChanged,
                                const std::function<bool(const std::string& path)>& templatesList) const;
  // The warnings, once written, on the files written with conflict markers.
  std::vector<std::string> ConflictWarnings(bool dryRun) const;
  // How to resolve the conflict markers written, with git mergetool when `inGit` (git's index
  // sees the conflicts); nothing when no file has them.
  std::optional<std::string> ResolvingNote(bool inGit) const;

  // The files to write and remove: the changed files of the project, the versions they replace
  // (kept in previous/, instead of those of the last update), the new versions of files that are
  // not text (in new/) and the new record, whose base keeps the recorded one of each file left
  // out; every file read is expected to be as it was read.
  // The record as it was (`recordedAnswers`, `recordedBase`) goes to previous/.tidewell/, and the
  // undo list names what the update does to each file; `baseFolder` is the base folder as it
  // stands (ProjectRecord::ReadFolder), which the new base replaces.
  GeneratedProject Change(const GeneratedProject& generated, const std::string& answersText,
                          const std::string& recordedAnswers, const std::map<std::string, std::string>& recordedBase,
                          const std::map<std::string, std::string>& baseFolder) const;
  // A unified diff of every change to the project's files.
  std::string Diff() const;

 private:
  bool IsLeftOut(const std::string& path) const;

  std::filesystem::path m_destination;
  std::vector<File> m_files;
};
