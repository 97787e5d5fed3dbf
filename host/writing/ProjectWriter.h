// Writes an expanded project into its destination folder all at once. Every file goes into a
// staging folder on the destination's file system first (beside a new destination, inside an
// existing one), and is moved into place only when all were written:
// - a new destination is moved into place with a rename that replaces nothing, so a folder
//   that appeared meanwhile is refused;
// - into an existing folder, under an exclusive lock on it, each file is exchanged with the
//   one it replaces (which stays in the staging folder until the end, for the undo) or moved in
//   without replacing, and a missing folder is moved in whole; no link is followed (a Windows
//   link is not replaced either); a replaced file keeps its mode (its attributes on Windows),
//   and one that is not the file the check saw, or no longer holds what the run read, is put
//   back;
// - a failure or a signal undoes every move made, and the staging folder is removed.
// The staging folder is named .tidewell-XXXXXX and holds a marker naming the destination, so a
// run that was killed leaves something the next run into the destination recognises; it is
// locked while its run lives, so a live one is never taken for a leftover.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/base/OpenFolder.h"
#include "host/writing/FolderLock.h"
#include "host/writing/GeneratedProject.h"
#include "host/writing/TemporaryFolder.h"

class ProjectWriter {
 public:
  static constexpr const char* kStagingPrefix = ".tidewell-";
  static constexpr const char* kMarkerName = "destination";
  static constexpr const char* kStagedFolderName = "project";

  // What the refusals say the run was doing: "cannot create the project in …", "cannot update …".
  enum class Purpose { Create, Update };

  // With force, an existing non-empty destination is accepted: the generated files replace
  // files of the same names and nothing else in it is touched.
  ProjectWriter(std::filesystem::path destination, bool force, Purpose purpose = Purpose::Create);
  ~ProjectWriter();
  ProjectWriter(const ProjectWriter&) = delete;
  ProjectWriter& operator=(const ProjectWriter&) = delete;

  // Throws HostError (input refused) when the destination cannot take the project: it is not
  // a folder, it is not empty (without force), it cannot be read or written, its name is too
  // long, or the folder it would go in does not exist. Returns warnings on staging folders
  // left by interrupted runs into the same destination.
  std::vector<std::string> CheckDestination();

  // Writes the project (and, in an existing destination, removes its removals, which stay in the
  // staging folder for the undo until the end) and returns the paths of the files written; calls `beforeMove` once
  // every file is staged and before anything is moved (it may throw to cancel). Throws
  // HostError and leaves the destination as it was when anything fails: input refused when
  // the destination changed meanwhile or holds a symbolic link to a folder, cancelled on a
  // signal, generation failed otherwise. `waiting` hears when another run holds the lock.
  std::vector<std::filesystem::path> Write(const GeneratedProject& project,
                                           const std::function<void()>& beforeMove = {},
                                           const std::function<void(const std::string&)>& waiting = {});

  // Into an existing folder, the run's journal stays in its staging folder from the last move
  // until Finish (or the writer's end), so that the next run knows what this one did not finish
  // after its moves: with this, entering conflicts in git's index.
  void GitIndexAfter() { m_bGitIndexAfter = true; }
  // The run has done what it does after its moves: the staging folder and its journal go.
  void Finish();

  // Into an existing folder: takes its lock, held to the end of the run, and finishes or rolls
  // back the runs into it that were interrupted (with `dryRun`, only says what the next real run
  // will do), so that what the caller reads of the project next (the record's base) is whole.
  // Returns a note on each. Without it, Write does it before its first write, and lets the lock
  // go when it fails.
  std::vector<std::string> LockAndRecover(const std::function<void(const std::string&)>& waiting, bool dryRun);

  // The caller holds the destination's lock (a FolderLock) for the whole run: Write does not
  // take it again.
  void LockHeldByCaller() { m_bLockHeld = true; }

  const std::filesystem::path& Destination() const { return m_destination; }
  // A file of this run's own that is made in the destination before the move (the temporary
  // file of --save-answers): it does not make the folder not empty.
  void IgnoreOwnFile(std::string name) { m_ownNames.insert(std::move(name)); }

 private:
  // "cannot create the project in ", "cannot update the project in ".
  std::string Doing() const;
  [[noreturn]] void Refuse(const std::string& why) const;
  // The destination's lock, waited for as FolderLock waits.
  FolderLock Locked(const std::function<void(const std::string&)>& waiting) const;

  std::filesystem::path m_destination;
  bool m_bForce;
  Purpose m_purpose;
  bool m_bLockHeld = false;
  bool m_bChecked = false;
  bool m_bExisted = false;               // when checked
  std::set<std::string> m_leftoverNames;  // staging folders left inside it, which do not count
  std::set<std::string> m_ownNames;       // IgnoreOwnFile
  bool m_bGitIndexAfter = false;
  // From the last move to Finish: the destination's lock (when Write took it), the staging
  // folder with the journal, and its lock, released in the reverse order.
  std::optional<FolderLock> m_destinationLock;
  std::unique_ptr<TemporaryFolder> m_pStaging;
  std::optional<FolderLock> m_stagingLock;
};
