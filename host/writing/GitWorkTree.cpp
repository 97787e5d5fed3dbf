// Asking git about a project's files through its command line.
#include "host/writing/GitWorkTree.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "host/base/ChildProcess.h"
#include "host/base/ShownPath.h"

namespace fs = std::filesystem;

namespace {

// The environment git runs in: paths are literal, whatever the user's pathspec settings.
std::vector<std::string> GitEnvironment() {
  std::vector<std::string> environment;
  for (std::string& entry : ChildProcess::Environment()) {
    if (!entry.starts_with("GIT_") || entry.find("_PATHSPECS=") == std::string::npos) environment.push_back(std::move(entry));
  }
  environment.emplace_back("GIT_LITERAL_PATHSPECS=1");
  return environment;
}

Failure Refusal(const fs::path& folder, const std::string& why) {
  return Failure(ExitStatus::InputRefused, "cannot check the git work tree of " + ShownPath(folder).string() + ": " +
                                               why + " (--force updates without the check)");
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// What git wrote on standard output and standard error, however it ended; fails when it cannot
// be run.
ErrorOr<ChildProcess::Result> RunGit(const fs::path& folder, std::vector<std::string> arguments,
                                     const std::string& input = {}) {
  arguments.insert(arguments.begin(), {"-C", folder.string()});
  ChildProcess::Options options;
  options.in = ChildProcess::Stream::Captured;
  options.input = input;
  options.out = ChildProcess::Stream::Captured;
  options.err = ChildProcess::Stream::Captured;
  options.environment = GitEnvironment();
  ErrorOr<ChildProcess::Result> run = ChildProcess::Run("git", arguments, options);
  if (!run) return Refusal(folder, "git cannot be run: " + run.Error().SystemReason("git"));
  return run;
}

// What `git COMMAND ...` wrote on standard output; fails when it cannot be run or fails.
ErrorOr<std::string> GitOutput(const fs::path& folder, const std::string& command, std::vector<std::string> arguments,
                               const std::string& input = {}) {
  arguments.insert(arguments.begin(), command);
  const ChildProcess::Result run = TRY(RunGit(folder, arguments, input));
  if (!run.ending.Succeeded()) return Refusal(folder, "git " + command + " failed: " + FirstLine(run.err));
  return run.out;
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

bool SeemsInWorkTree(const fs::path& folder) {
  if (std::getenv("GIT_DIR") != nullptr || std::getenv("GIT_WORK_TREE") != nullptr) return true;
  std::error_code error;
  for (fs::path at = folder;; at = at.parent_path()) {
    if (fs::exists(fs::symlink_status(at / ".git", error))) return true;
    if (at == at.parent_path()) return false;
  }
}

}  // namespace

ErrorOr<std::optional<GitWorkTree>> GitWorkTree::Of(const fs::path& folder) {
  if (!SeemsInWorkTree(folder)) return std::optional<GitWorkTree>();
  const ChildProcess::Result prefix = TRY(RunGit(folder, {"rev-parse", "--is-inside-work-tree", "--show-prefix"}));
  const int status = prefix.ending.exitStatus;
  if (status == 128 && prefix.err.find("not a git repository") != std::string::npos) return std::optional<GitWorkTree>();
  if (status != 0) return Refusal(folder, "git rev-parse failed: " + FirstLine(prefix.err));
  const std::size_t firstEnd = prefix.out.find('\n');
  if (prefix.out.substr(0, firstEnd) != "true") return std::optional<GitWorkTree>();  // inside .git itself
  std::string shown = firstEnd == std::string::npos ? std::string() : prefix.out.substr(firstEnd + 1);
  if (!shown.empty() && shown.back() == '\n') shown.pop_back();
  return std::optional<GitWorkTree>(GitWorkTree(folder, shown));
}

ErrorOr<std::vector<std::string>> GitWorkTree::ChangedTracked(const std::vector<std::string>& paths) const {
  std::vector<std::string> arguments{"--porcelain", "-z", "--untracked-files=no", "--ignored=no", "--"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const std::vector<std::string> entries = Entries(TRY(GitOutput(m_folder, "status", arguments)));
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

ErrorOr<std::vector<std::string>> GitWorkTree::Tracked(const std::vector<std::string>& paths) const {
  std::vector<std::string> arguments{"-z", "--"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  return Entries(TRY(GitOutput(m_folder, "ls-files", arguments)));
}

ErrorOr<void> GitWorkTree::MarkUnmerged(const std::vector<Unmerged>& files) const {
  std::string entries;
  for (const Unmerged& file : files) {
    const std::string path = m_prefix + file.path;
    entries += "0 0000000000000000000000000000000000000000\t" + path + '\0';
    const std::string* versions[] = {&file.base, &file.yours, &file.theirs};
    for (int stage = 1; stage <= 3; ++stage) {
      const std::string hash =
          TRY(GitOutput(m_folder, "hash-object", {"-w", "--stdin", "--path=" + file.path}, *versions[stage - 1]));
      entries += "100644 " + FirstLine(hash) + " " + std::to_string(stage) + "\t" + path + '\0';
    }
  }
  TRY(GitOutput(m_folder, "update-index", {"-z", "--index-info"}, entries));
  return {};
}
