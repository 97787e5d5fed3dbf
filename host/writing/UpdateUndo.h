// The undo of the last update: .tidewell/undo lists what it did to each file (written over an
// old version, created, removed), with a fingerprint of what it wrote, and the folders it made
// for the files it created; previous/ holds the old versions and the record as it was
// (previous/.tidewell/).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/writing/GeneratedProject.h"

class UpdateUndo {
 public:
  static constexpr const char* kManifest = ".tidewell/undo";

  enum class Kind { Written, Created, Removed, Folder };
  struct Entry {
    Kind kind;
    std::string path;  // relative to the project
    std::string bytes;  // what the update wrote (nothing for a removal or a folder)
  };

  // A project file the undo changes: put back as it was, or removed (one the update created).
  struct Undone {
    std::string path;
    bool removed = false;
  };

  // The text of the manifest for these entries.
  static std::string Manifest(const std::vector<Entry>& entries);

  // The change that puts the project in `destination` back as it was before its last update:
  // its old files and record back, the files it created removed, previous/ and the manifest
  // gone. Throws HostError (input refused) when there is nothing to undo, and, unless `force`,
  // naming the files changed since that update; with `force` their versions as they are now go
  // to ProjectRecord::kDiscarded (which holds what the last such undo discarded), and
  // `discarded` gets their paths. `changed` gets the project files it changes, and `folders`
  // those to remove once it is made where they are empty (RemoveEmptyFolders): the folders the
  // update made and those of previous/ and new/, deepest first.
  static GeneratedProject Change(const std::filesystem::path& destination, bool force, std::vector<Undone>& changed,
                                 std::vector<std::string>& discarded, std::vector<std::string>& folders);
  // Removes each of `folders` (paths Change gave) that is empty, in turn, never through a link;
  // one that is not empty, or gone, is left as it is.
  static void RemoveEmptyFolders(const std::filesystem::path& destination, const std::vector<std::string>& folders);
};
