// The functions of the merge part (tidewell-merge.so), which holds libgit2 so that only
// "tidewell update" loads it; its entry returns them as a TidewellMergePart. Plain C types cross
// the boundary; texts the part returns are released with its free function.
#pragma once

#include <cstddef>

extern "C" {

struct TidewellBuffer {
  const char* data;
  std::size_t size;
};

// Results of the part's functions.
enum TidewellMergeStatus {
  kTidewellMerged = 0,     // merged cleanly (or diffed, or checked)
  kTidewellConflicts = 1,  // merged with conflict markers
  kTidewellFailed = 2,     // *out holds the error message
};

using TidewellMergeFileFunction = int(TidewellBuffer base, TidewellBuffer yours, TidewellBuffer theirs,
                                      const char* path, char** out, std::size_t* outSize);
using TidewellDiffFunction = int(TidewellBuffer before, TidewellBuffer after, const char* path, bool created,
                                 bool removed, char** out, std::size_t* outSize);
// Lists, one a line in *out, those of `paths` (relative to `folder`, separated by NUL and ended
// by an empty one) that git reports modified, staged or untracked, when `folder` is inside a git
// work tree, relative to `folder`; *out is empty otherwise.
using TidewellChangedInWorkTreeFunction = int(const char* folder, const char* paths, char** out, std::size_t* outSize);
using TidewellMergeFreeFunction = void(char* text);

struct TidewellMergePart {
  TidewellMergeFileFunction* mergeFile;
  TidewellDiffFunction* diff;
  TidewellChangedInWorkTreeFunction* changedInWorkTree;
  TidewellMergeFreeFunction* free;
};

}  // extern "C"
