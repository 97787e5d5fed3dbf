// Asking git about a project's files through its command line.
#include "host/writing/GitWorkTree.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "host/base/ChildProcess.h"
#include "host/base/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGitDir = "GIT_DIR", kGitWorkTree = "GIT_WORK_TREE";

// The value of `name` in `environment`; nothing when it is not set.
std::optional<std::string> Variable(const std::vector<std::string>& environment, std::string_view name) {
  for (const std::string& entry : environment) {
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

// The environment git runs in: paths are literal, whatever the user's pathspec settings, and
// GIT_DIR and GIT_WORK_TREE mean what they mean here although git starts in another folder.
std::vector<std::string> GitEnvironment() {
  std::vector<std::string> environment;
  for (std::string& entry : ChildProcess::Environment()) {
    if (entry.starts_with("GIT_") && entry.find("_PATHSPECS=") != std::string::npos) continue;
    for (const std::string_view name : {kGitDir, kGitWorkTree}) {
      const std::string prefix = std::string(name) + "=";
      if (entry.size() > prefix.size() && entry.starts_with(prefix)) {
        entry = prefix + Utf8Text(fs::absolute(Utf8Path(std::string_view(entry).substr(prefix.size()))));
      }
    }
    environment.push_back(std::move(entry));
  }
  environment.emplace_back("GIT_LITERAL_PATHSPECS=1");
  return environment;
}

Failure Refusal(const std::string& why) { return Failure(ExitStatus::InputRefused, why); }

// Without a newline, find gives npos and the whole text is returned.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// What git, started in `folder`, wrote on standard output and standard error, however it ended;
// fails when it cannot be run.
ErrorOr<ChildProcess::Result> RunGit(const fs::path& folder, const std::vector<std::string>& environment,
                                     std::vector<std::string> arguments, const std::string& input = {}) {
  arguments.insert(arguments.begin(), {"-C", Utf8Text(folder)});
  ChildProcess::Options options;
  options.in = ChildProcess::Stream::Captured;
  options.input = input;
  options.out = ChildProcess::Stream::Captured;
  options.err = ChildProcess::Stream::Captured;
  options.environment = environment;
  ErrorOr<ChildProcess::Result> run = ChildProcess::Run("git", arguments, options);
  if (!run) return Refusal("git cannot be run: " + run.Error().SystemReason("git"));
  return run;
}

// What `git COMMAND ...` wrote on standard output; fails when it cannot be run or fails.
ErrorOr<std::string> GitOutput(const fs::path& folder, const std::vector<std::string>& environment,
                               const std::string& command, std::vector<std::string> arguments,
                               const std::string& input = {}) {
  arguments.insert(arguments.begin(), command);
  const ChildProcess::Result run = TRY(RunGit(folder, environment, arguments, input));
  if (!run.ending.Succeeded()) return Refusal("git " + command + " failed: " + FirstLine(run.err));
  return run.out;
}

// Whether git ended saying there is no work tree where it was asked.
bool NoWorkTree(const ChildProcess::Result& run) {
  return run.ending.exitStatus == 128 && (run.err.find("not a git repository") != std::string::npos ||
                                          run.err.find("must be run in a work tree") != std::string::npos);
}

// The NUL-terminated entries of `text`.
std::vector<std::string> Entries(const std::string& text) {
  std::vector<std::string> entries;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\0', at), text.size());
    entries.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return entries;
}

// A cheap test that starts no process: it climbs from the folder to the root, whose parent is
// itself. Any kind of .git entry counts, because linked work trees and submodules have a file
// there instead of a folder.
bool SeemsInWorkTree(const fs::path& folder) {
  if (std::getenv("GIT_DIR") != nullptr || std::getenv("GIT_WORK_TREE") != nullptr) return true;
  std::error_code error;
  for (fs::path at = folder;; at = at.parent_path()) {
    if (fs::exists(fs::symlink_status(at / ".git", error))) return true;
    if (at == at.parent_path()) return false;
  }
}

// The index mode of the work tree's file at `path`: executable or not, as git reads it.
std::string IndexMode(const fs::path& path) {
  std::error_code error;
  const fs::perms permissions = fs::status(path, error).permissions();
  return !error && (permissions & fs::perms::owner_exec) != fs::perms::none ? "100755" : "100644";
}

}  // namespace

ErrorOr<std::optional<GitWorkTree>> GitWorkTree::Of(const fs::path& folder) {
  if (!SeemsInWorkTree(folder)) return std::optional<GitWorkTree>();
  std::vector<std::string> environment = GitEnvironment();
  if (Variable(environment, kGitDir) && !Variable(environment, kGitWorkTree)) {
    // The top of the work tree that git finds here (this folder itself, unless the repository
    // names another), for git started in the project's folder.
    const fs::path here = fs::current_path();
    const ChildProcess::Result top = TRY(RunGit(here, environment, {"rev-parse", "--show-toplevel"}));
    if (NoWorkTree(top)) return std::optional<GitWorkTree>();
    if (!top.ending.Succeeded()) return Refusal("git rev-parse failed: " + FirstLine(top.err));
    environment.push_back(std::string(kGitWorkTree) + "=" + FirstLine(top.out));
  }
  const ChildProcess::Result prefix =
      TRY(RunGit(folder, environment, {"rev-parse", "--is-inside-work-tree", "--show-prefix"}));
  if (NoWorkTree(prefix)) return std::optional<GitWorkTree>();
  if (!prefix.ending.Succeeded()) return Refusal("git rev-parse failed: " + FirstLine(prefix.err));
  const std::size_t firstEnd = prefix.out.find('\n');
  // Inside .git itself, or outside the work tree GIT_WORK_TREE names.
  if (prefix.out.substr(0, firstEnd) != "true") return std::optional<GitWorkTree>();
  std::string shown = firstEnd == std::string::npos ? std::string() : prefix.out.substr(firstEnd + 1);
  if (!shown.empty() && shown.back() == '\n') shown.pop_back();
  return std::optional<GitWorkTree>(GitWorkTree(folder, shown, std::move(environment)));
}

ErrorOr<std::vector<std::string>> GitWorkTree::ChangedTracked(const std::vector<std::string>& paths) const {
  std::vector<std::string> arguments{"--porcelain", "-z", "--untracked-files=no", "--ignored=no", "--"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const std::vector<std::string> entries = Entries(TRY(GitOutput(m_folder, m_environment, "status", arguments)));
  // Entries "XY PATH", a rename's or copy's followed by the path it came from; paths from the top.
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    if (entry.size() < 4) continue;
    if (entry[0] == 'R' || entry[0] == 'C') ++i;
    const std::string path = entry.substr(3);
    changed.push_back(path.starts_with(m_prefix) ? path.substr(m_prefix.size()) : path);
  }
  return changed;
}

ErrorOr<std::vector<GitWorkTree::TrackedFile>> GitWorkTree::Tracked(const std::vector<std::string>& paths) const {
  std::vector<std::string> arguments{"-t", "-z", "--"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  // Entries "T PATH", T the file's tag: S for skip-worktree.
  std::vector<TrackedFile> tracked;
  for (const std::string& entry : Entries(TRY(GitOutput(m_folder, m_environment, "ls-files", arguments)))) {
    if (entry.size() < 3) continue;
    tracked.push_back({entry.substr(2), entry[0] == 'S'});
  }
  return tracked;
}

ErrorOr<void> GitWorkTree::MarkUnmerged(const std::vector<Unmerged>& files) const {
  std::string entries;
  for (const Unmerged& file : files) {
    const std::string path = m_prefix + file.path;
    const std::string mode = IndexMode(m_folder / Utf8Path(file.path));
    entries += "0 0000000000000000000000000000000000000000\t" + path + '\0';
    const std::string* versions[] = {&file.base, &file.yours, &file.theirs};
    for (int stage = 1; stage <= 3; ++stage) {
      const std::string hash = TRY(GitOutput(m_folder, m_environment, "hash-object",
                                             {"-w", "--stdin", "--path=" + file.path}, *versions[stage - 1]));
      entries += mode + " " + FirstLine(hash) + " " + std::to_string(stage) + "\t" + path + '\0';
    }
  }
  TRY(GitOutput(m_folder, m_environment, "update-index", {"-z", "--index-info"}, entries));
  return {};
}
