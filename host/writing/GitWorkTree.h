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
  // The work tree holding `folder`, as git run in this program's own folder with its environment
  // would see it (GIT_DIR alone takes that folder for the top of the work tree, as it does in the
  // user's shell); nothing when no folder from it up holds a .git entry (and GIT_DIR is unset) or
  // git says it is not in one. Fails (input refused, saying why) when there seems to be one but
  // git cannot be run or fails, as every call here does.
  static ErrorOr<std::optional<GitWorkTree>> Of(const std::filesystem::path& folder);

  // Those of `paths` (relative to the folder; a folder stands for everything in it) that git
  // tracks and that are modified or staged; paths are taken literally, never as patterns.
  ErrorOr<std::vector<std::string>> ChangedTracked(const std::vector<std::string>& paths) const;

  // The files of `paths` (relative to the folder) that git tracks, and whether sparse checkout
  // leaves each out of the work tree (skip-worktree), present or not.
  struct TrackedFile {
    std::string path;
    bool leftOut = false;
  };
  ErrorOr<std::vector<TrackedFile>> Tracked(const std::vector<std::string>& paths) const;
  // Enters each file as unmerged in git's index, with its base, yours and the new version as
  // stages 1 to 3 in the mode the file has in the work tree, as a merge leaves a conflicted
  // file, so that git status and git mergetool see the conflict.
  struct Unmerged {
    std::string path;  // relative to the folder
    std::string base, yours, theirs;
  };
  ErrorOr<void> MarkUnmerged(const std::vector<Unmerged>& files) const;

 private:
  GitWorkTree(std::filesystem::path folder, std::string prefix, std::vector<std::string> environment)
      : m_folder(std::move(folder)), m_prefix(std::move(prefix)), m_environment(std::move(environment)) {}

  std::filesystem::path m_folder;
  std::string m_prefix;  // the folder's path in the work tree, "" or ending in '/'
  std::vector<std::string> m_environment;  // the one git runs in
};
