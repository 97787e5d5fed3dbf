// The merge part: three-way merges of files, unified diffs and the git work-tree check, through
// libgit2.
#include <git2.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/base/PartEntry.h"
#include "host/writing/merge/MergeInterface.h"

namespace {

// libgit2 is set up once per process and shut down when the part is unloaded.
struct Library {
  Library() { git_libgit2_init(); }
  ~Library() { git_libgit2_shutdown(); }
};
// Constructed when the part is loaded, before its entry can be called, so the functions below need
// no setup of their own.
const Library g_library;

// Copies `text` into malloc'd memory that the caller must release with TidewellMergeFree. The
// added NUL is not counted in *outSize. When the allocation fails, *out is null and the result is
// kTidewellFailed, whatever `status` was.
int Give(const std::string& text, int status, char** out, std::size_t* outSize) {
  *out = static_cast<char*>(std::malloc(text.size() + 1));
  if (*out == nullptr) return kTidewellFailed;
  std::memcpy(*out, text.data(), text.size());
  (*out)[text.size()] = '\0';
  *outSize = text.size();
  return status;
}

// Passes on libgit2's last error, which may be unset, as the message in *out.
int Failure(const char* what, char** out, std::size_t* outSize) {
  const git_error* error = git_error_last();
  return Give(std::string(what) + ": " + (error != nullptr && error->message != nullptr ? error->message : "unknown error"),
              kTidewellFailed, out, outSize);
}

git_merge_file_input Input(TidewellBuffer buffer, const char* path) {
  git_merge_file_input input;
  git_merge_file_input_init(&input, GIT_MERGE_FILE_INPUT_VERSION);
  // An empty buffer may come with a null pointer; libgit2 gets a valid pointer to no bytes
  // instead.
  input.ptr = buffer.data != nullptr ? buffer.data : "";
  input.size = buffer.size;
  input.path = path;
  // The mode of an ordinary, non-executable file.
  input.mode = 0100644;
  return input;
}

int TidewellMergeFile(TidewellBuffer base, TidewellBuffer yours, TidewellBuffer theirs,
                                          const char* path, char** out, std::size_t* outSize) {
  const git_merge_file_input ancestor = Input(base, path);
  const git_merge_file_input ours = Input(yours, path);
  const git_merge_file_input their = Input(theirs, path);
  git_merge_file_options options;
  git_merge_file_options_init(&options, GIT_MERGE_FILE_OPTIONS_VERSION);
  // The labels appear on the conflict markers, in place of the path that all three inputs share.
  options.our_label = "yours";
  options.their_label = "tidewell";
  git_merge_file_result result;
  if (git_merge_file(&result, &ancestor, &ours, &their, &options) != 0) {
    return Failure("cannot merge", out, outSize);
  }
  // A merge with conflicts is still a success for libgit2: the text then holds the markers, and
  // `automergeable` is 0, which gives kTidewellConflicts.
  const int status = Give(std::string(result.ptr != nullptr ? result.ptr : "", result.len),
                          result.automergeable ? kTidewellMerged : kTidewellConflicts, out, outSize);
  // Give has copied the text by now, so the result can go.
  git_merge_file_result_free(&result);
  return status;
}

int TidewellDiff(TidewellBuffer before, TidewellBuffer after, const char* path, bool created,
                                     bool removed, char** out, std::size_t* outSize) {
  git_diff_options options;
  git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
  git_patch* patch = nullptr;
  // A null buffer and a null path tell libgit2 that this side does not exist, so the patch reads
  // as a new or a deleted file rather than as an edit of an empty one.
  if (git_patch_from_buffers(&patch, created ? nullptr : before.data, before.size, created ? nullptr : path,
                             removed ? nullptr : after.data, after.size, removed ? nullptr : path, &options) != 0) {
    return Failure("cannot compare", out, outSize);
  }
  git_buf text = GIT_BUF_INIT;
  // No patch leaves the text empty and still counts as success.
  const int made = patch != nullptr ? git_patch_to_buf(&text, patch) : 0;
  git_patch_free(patch);
  if (made != 0) return Failure("cannot compare", out, outSize);
  const int status = Give(std::string(text.ptr != nullptr ? text.ptr : "", text.size), kTidewellMerged, out, outSize);
  git_buf_dispose(&text);
  return status;
}

int TidewellChangedInWorkTree(const char* folder, const char* paths, char** out,
                                                  std::size_t* outSize) {
  git_repository* repository = nullptr;
  // Without flags the search also goes up through the parent folders, so `folder` may lie deep
  // inside a work tree.
  const int opened = git_repository_open_ext(&repository, folder, 0, nullptr);
  if (opened == GIT_ENOTFOUND) return Give("", kTidewellMerged, out, outSize);
  if (opened != 0) return Failure("cannot open the git repository", out, outSize);
  const char* workdir = git_repository_workdir(repository);
  char* real = realpath(folder, nullptr);
  // A bare repository has no work tree, so nothing in it can be reported as changed.
  if (workdir == nullptr || real == nullptr) {
    std::free(real);
    git_repository_free(repository);
    return Give("", kTidewellMerged, out, outSize);
  }
  // Pathspecs are relative to the work tree.
  std::string prefix(real + std::min(std::strlen(real), std::strlen(workdir)));
  std::free(real);
  // The work tree's path ends in '/', the real path does not. For "/w/repo/app" in "/w/repo/" the
  // cut after 8 characters leaves "app", then "app/"; for "/w/repo" itself the shorter length, 7,
  // leaves an empty prefix.
  if (!prefix.empty() && prefix.front() == '/') prefix.erase(0, 1);
  if (!prefix.empty()) prefix += '/';
  std::vector<std::string> specs;
  // Steps over each path and its NUL until it meets the empty one that ends the list.
  for (const char* path = paths; *path != '\0'; path += std::strlen(path) + 1) specs.push_back(prefix + path);
  std::vector<char*> specPointers;
  // Taken only once `specs` is complete: adding to it could move the strings and leave these
  // pointers dangling. `specs` must also outlive the status call.
  for (std::string& spec : specs) specPointers.push_back(spec.data());

  git_status_options options;
  git_status_options_init(&options, GIT_STATUS_OPTIONS_VERSION);
  options.show = GIT_STATUS_SHOW_INDEX_AND_WORKDIR;
  // Without the recursion, a wholly untracked folder would be listed as one entry instead of file
  // by file.
  options.flags = GIT_STATUS_OPT_INCLUDE_UNTRACKED | GIT_STATUS_OPT_RECURSE_UNTRACKED_DIRS;
  options.pathspec.strings = specPointers.data();
  options.pathspec.count = specPointers.size();
  git_status_list* list = nullptr;
  if (git_status_list_new(&list, repository, &options) != 0) {
    git_repository_free(repository);
    return Failure("cannot read the git status", out, outSize);
  }
  std::string changed;
  for (std::size_t i = 0; i < git_status_list_entrycount(list); ++i) {
    const git_status_entry* entry = git_status_byindex(list, i);
    if (entry->status == GIT_STATUS_CURRENT || (entry->status & GIT_STATUS_IGNORED) != 0) continue;
    // A change that is only staged has no index-to-workdir delta, so the head-to-index one
    // supplies the path.
    const git_diff_delta* delta = entry->index_to_workdir != nullptr ? entry->index_to_workdir : entry->head_to_index;
    if (delta == nullptr) continue;
    const char* path = delta->new_file.path != nullptr ? delta->new_file.path : delta->old_file.path;
    const std::string inWorkTree(path);
    // Back to paths relative to `folder`: with the prefix "app/", "app/src/a.txt" becomes
    // "src/a.txt".
    changed += (inWorkTree.starts_with(prefix) ? inWorkTree.substr(prefix.size()) : inWorkTree) + '\n';
  }
  // The entries and their paths belong to the list, so it is freed only after they were copied
  // into `changed`.
  git_status_list_free(list);
  git_repository_free(repository);
  return Give(changed, kTidewellMerged, out, outSize);
}

// Frees with the same C library that Give allocated with, whichever one the caller uses.
void TidewellMergeFree(char* text) { std::free(text); }

}  // namespace

TIDEWELL_PART_ENTRY(TidewellMergePart) {
  // Static, so the returned pointer stays valid for as long as the part is loaded.
  static TidewellMergePart part{TidewellMergeFile, TidewellDiff, TidewellChangedInWorkTree, TidewellMergeFree};
  return &part;
}
