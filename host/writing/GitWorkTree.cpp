// Asking git about a project's files through its command line.
#include "host/writing/GitWorkTree.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/base/FileDescriptor.h"
#include "host/base/HostError.h"
#include "host/base/ShownPath.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// When a pipe or the spawn fails, `ran` stays false, `status` -1 and both texts empty, so callers
// test `ran` before they read the rest.
struct GitResult {
  bool ran = false;
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out;
  std::string err;
};

// The environment git runs in: paths are literal, whatever the user's pathspec settings.
std::vector<std::string> GitEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    // Drops settings such as GIT_GLOB_PATHSPECS=1, which git refuses to combine with the literal
    // one added below; other GIT_ variables, GIT_DIR among them, pass through.
    if (!text.starts_with("GIT_") || text.find("_PATHSPECS=") == std::string_view::npos) environment.emplace_back(text);
  }
  environment.emplace_back("GIT_LITERAL_PATHSPECS=1");
  return environment;
}

// Runs git in `folder`, feeds it `input`, then collects both outputs until they end and reaps the
// child. It throws no HostError itself: callers judge `ran` and `status`.
GitResult RunGit(const fs::path& folder, std::vector<std::string> arguments, const std::string& input = {}) {
  arguments.insert(arguments.begin(), {"git", "-C", folder.string()});
  std::vector<char*> argv;
  // argv points into the strings of `arguments`, and envp into `environment`, so neither vector
  // may change until the spawn is done.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = GitEnvironment();
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  GitResult result;
  int in[2], out[2], err[2];
  // O_CLOEXEC leaves the child only the three ends duplicated onto its standard streams. If it
  // also inherited the write end of its own input, it would never see that input end.
  if (pipe2(in, O_CLOEXEC) != 0) return result;
  FileDescriptor inRead(in[0]), inWrite(in[1]);
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  FileDescriptor outRead(out[0]), outWrite(out[1]);
  if (pipe2(err, O_CLOEXEC) != 0) return result;
  FileDescriptor errRead(err[0]), errWrite(err[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "git", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent lets go of the child's ends; as long as it held a write end itself, the reads below
  // would never reach the end of the stream.
  inRead = FileDescriptor();
  outWrite = FileDescriptor();
  errWrite = FileDescriptor();
  if (spawned != 0) return result;
  result.ran = true;
  // The commands given input read all of it before they answer.
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = write(inWrite.Get(), input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    done += std::size_t(n);
  }
  // Closing the pipe tells git that its input is complete, also when `input` is empty.
  inWrite = FileDescriptor();
  pollfd streams[2] = {{outRead.Get(), POLLIN, 0}, {errRead.Get(), POLLIN, 0}};
  std::string* texts[2] = {&result.out, &result.err};
  // Both streams are drained together, since git would block on a full error pipe while the parent
  // waited for its output. `open` counts the streams that have not ended.
  for (int open = 2; open > 0;) {
    if (poll(streams, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(streams[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // poll skips negative descriptors, so an ended stream no longer wakes the loop.
        streams[i].fd = -1;
        --open;
      } else {
        texts[i]->append(buffer, std::size_t(n));
      }
    }
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A git killed by a signal gives -1, which callers treat like any other nonzero status.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

[[noreturn]] void Refuse(const fs::path& folder, const std::string& why) {
  throw HostError(ExitStatus::InputRefused, "cannot check the git work tree of " + ShownPath(folder).string() + ": " +
                                                why + " (--force updates without the check)");
}

// Without a newline, find gives npos and the whole text is returned.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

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

}  // namespace

// The file system is asked first, and git only when that finds a sign of a work tree. A clear "no"
// from git gives nothing, while a failure refuses the run, so an unchecked project is not taken
// for one outside git.
std::optional<GitWorkTree> GitWorkTree::Of(const fs::path& folder) {
  if (!SeemsInWorkTree(folder)) return std::nullopt;
  const GitResult prefix = RunGit(folder, {"rev-parse", "--is-inside-work-tree", "--show-prefix"});
  if (!prefix.ran) Refuse(folder, "git cannot be run: " + std::string(std::strerror(errno)));
  // 128 is git's status for fatal errors in general, so the message has to tell this case from the
  // others.
  if (prefix.status == 128 && prefix.err.find("not a git repository") != std::string::npos) return std::nullopt;
  if (prefix.status != 0) Refuse(folder, "git rev-parse failed: " + FirstLine(prefix.err));
  const std::size_t firstEnd = prefix.out.find('\n');
  if (prefix.out.substr(0, firstEnd) != "true") return std::nullopt;  // inside .git itself
  // The second line is the prefix: "true\nsub/dir/\n" gives "sub/dir/", and at the top of the work
  // tree "true\n\n" gives "".
  std::string shown = firstEnd == std::string::npos ? std::string() : prefix.out.substr(firstEnd + 1);
  if (!shown.empty() && shown.back() == '\n') shown.pop_back();
  return GitWorkTree(folder, shown);
}

std::vector<std::string> GitWorkTree::ChangedTracked(const std::vector<std::string>& paths) const {
  // With -z, paths come unquoted and end in NUL, so spaces and newlines in them survive; "--"
  // keeps a path that starts with a dash from being read as an option.
  std::vector<std::string> arguments{"status", "--porcelain", "-z", "--untracked-files=no", "--ignored=no", "--"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const GitResult status = RunGit(m_folder, arguments);
  if (!status.ran) Refuse(m_folder, "git cannot be run: " + std::string(std::strerror(errno)));
  if (status.status != 0) Refuse(m_folder, "git status failed: " + FirstLine(status.err));
  // Entries "XY PATH", a rename's or copy's followed by the path it came from; paths from the top.
  std::vector<std::string> changed;
  for (std::size_t at = 0; at < status.out.size();) {
    // Without a final NUL the entry runs to the end of the output; `at` then passes the size and
    // the loop stops.
    const std::size_t end = std::min(status.out.find('\0', at), status.out.size());
    const std::string entry = status.out.substr(at, end - at);
    at = end + 1;
    // Two status letters, a space and a path of at least one character make four.
    if (entry.size() < 4) continue;
    // Skips the source path, which has no status letters of its own: in "R  new\0old\0" `at` goes
    // from 7 to 11, and only "new" is reported.
    if (entry[0] == 'R' || entry[0] == 'C') at = std::min(status.out.find('\0', at), status.out.size()) + 1;
    const std::string path = entry.substr(3);
    // With the prefix "sub/dir/", "sub/dir/a.txt" becomes "a.txt", comparable with the caller's
    // paths; a path outside the folder stays as seen from the top.
    changed.push_back(path.starts_with(m_prefix) ? path.substr(m_prefix.size()) : path);
  }
  return changed;
}

// Unlike git status above, ls-files names paths relative to the folder it runs in, so no prefix is
// cut off.
std::vector<std::string> GitWorkTree::Tracked(const std::vector<std::string>& paths) const {
  std::vector<std::string> arguments{"ls-files", "-z", "--"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const GitResult listed = RunGit(m_folder, arguments);
  if (!listed.ran || listed.status != 0) Refuse(m_folder, "git ls-files failed: " + FirstLine(listed.err));
  std::vector<std::string> tracked;
  for (std::size_t at = 0; at < listed.out.size();) {
    const std::size_t end = std::min(listed.out.find('\0', at), listed.out.size());
    tracked.push_back(listed.out.substr(at, end - at));
    at = end + 1;
  }
  return tracked;
}

// Stores the three versions of each file as blobs and collects the index lines for them. The index
// is changed by one call at the end, so a failed hash-object leaves it as it was.
void GitWorkTree::MarkUnmerged(const std::vector<Unmerged>& files) const {
  std::string entries;
  for (const Unmerged& file : files) {
    const std::string path = m_prefix + file.path;
    // Mode 0 removes the path's present entry, which must go before stages 1 to 3 take its place.
    // Index lines name paths from the top, hence the prefix, and -z makes NUL their end.
    entries += "0 0000000000000000000000000000000000000000\t" + path + '\0';
    const std::string* versions[] = {&file.base, &file.yours, &file.theirs};
    for (int stage = 1; stage <= 3; ++stage) {
      const GitResult hashed =
          RunGit(m_folder, {"hash-object", "-w", "--stdin", "--path=" + file.path}, *versions[stage - 1]);
      if (!hashed.ran || hashed.status != 0) Refuse(m_folder, "git hash-object failed: " + FirstLine(hashed.err));
      // Yields "100644 ID 2\tsub/dir/a.txt" for yours, with ID as hash-object printed it, less its
      // newline.
      entries += "100644 " + FirstLine(hashed.out) + " " + std::to_string(stage) + "\t" + path + '\0';
    }
  }
  const GitResult updated = RunGit(m_folder, {"update-index", "-z", "--index-info"}, entries);
  if (!updated.ran || updated.status != 0) Refuse(m_folder, "git update-index failed: " + FirstLine(updated.err));
}
