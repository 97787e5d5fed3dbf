// The git work tree a project lies in, asked through git's own command line, so that a project
// outside one costs no process at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Failure.h"

class GitWorkTree {
 public:
  // The work tree holding `folder`; nothing when no folder from it up holds a .git entry (and
  // GIT_DIR is unset) or git says it is not in one. Fails (input refused) when there seems to
  // be one but git cannot be run or fails, as every call here does.
  static ErrorOr<std::optional<GitWorkTree>> Of(const std::filesystem::path& folder);

  // Those of `paths` (relative to the folder; a folder stands for everything in it) that git
  // tracks and that are modified or staged; paths are taken literally, never as patterns.
  ErrorOr<std::vector<std::string>> ChangedTracked(const std::vector<std::string>& paths) const;

  // Those of `paths` (relative to the folder) that git tracks.
  ErrorOr<std::vector<std::string>> Tracked(const std::vector<std::string>& paths) const;
  // Enters each file as unmerged in git's index, with its base, yours and the new version as
  // stages 1 to 3, as a merge leaves a conflicted file, so that git status and git mergetool
  // see the conflict.
  struct Unmerged {
    std::string path;  // relative to the folder
    std::string base, yours, theirs;
  };
  ErrorOr<void> MarkUnmerged(const std::vector<Unmerged>& files) const;

 private:
  GitWorkTree(std::filesystem::path folder, std::string prefix) : m_folder(std::move(folder)), m_prefix(std::move(prefix)) {}

  std::filesystem::path m_folder;
  std::string m_prefix;  // the folder's path in the work tree, "" or ending in '/'
};
