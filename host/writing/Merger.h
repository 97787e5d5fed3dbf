// The merge part as the host uses it: loads tidewell-merge.so on first construction and offers
// three-way merges of files, unified diffs and the git work-tree check.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/base/LoadedPart.h"
#include "host/writing/merge/MergeInterface.h"

class Merger {
 public:
  struct Merged {
    std::string bytes;
    bool conflicts = false;  // the bytes hold conflict markers
  };

  // Throws HostError (generation failed) naming the part when it is missing or broken.
  Merger();

  // Merges the user's version and the newly generated one of `path` from their common base;
  // lines both changed are marked "<<<<<<< yours" ... ">>>>>>> tidewell". A missing base is empty.
  Merged MergeFile(const std::string& path, const std::string& base, const std::string& yours,
                   const std::string& theirs) const;
  // A unified diff of `path` from `before` (nothing: a new file) to `after` (nothing: removed).
  std::string Diff(const std::string& path, const std::optional<std::string>& before,
                   const std::optional<std::string>& after) const;
  // Those of `paths` (relative to `folder`) that git reports modified, staged or untracked;
  // none outside a git work tree.
  std::vector<std::string> ChangedInWorkTree(const std::filesystem::path& folder,
                                             const std::vector<std::string>& paths) const;

 private:
  std::string Take(int status, char* text, std::size_t size, const std::string& what) const;

  LoadedPart m_part;
  const TidewellMergePart& m_functions;
};
