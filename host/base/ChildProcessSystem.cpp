// The child process's system calls on Unix: posix_spawnp with pipes, the signal mask emptied and
// SIGPIPE back to its default action in the child, which inherits no descriptor but 0 to 2.
#include "host/base/ChildProcessSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "host/base/SystemError.h"

extern char** environ;

namespace {

Failure StartFailure(int error) { return Failure::FromSystem(ExitStatus::GenerationFailed, "start", ErrnoCode(error)); }

// The file actions and attributes of one spawn, released with it.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&m_actions);
    posix_spawnattr_init(&m_attributes);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&m_attributes);
    posix_spawn_file_actions_destroy(&m_actions);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  posix_spawn_file_actions_t* Actions() { return &m_actions; }
  posix_spawnattr_t* Attributes() { return &m_attributes; }

 private:
  posix_spawn_file_actions_t m_actions;
  posix_spawnattr_t m_attributes;
};

// Gives the child's descriptor `fd` what `stream` says; a captured one gets a pipe whose other
// end goes to `parentEnd`, and `childEnd` holds the child's end until the spawn.
int Connect(SpawnSettings& settings, int fd, ChildProcess::Stream stream, FileDescriptor& parentEnd,
            FileDescriptor& childEnd) {
  switch (stream) {
    case ChildProcess::Stream::Inherited: return 0;
    case ChildProcess::Stream::Null: {
      const int mode = fd == STDIN_FILENO ? O_RDONLY : O_WRONLY;
      return posix_spawn_file_actions_addopen(settings.Actions(), fd, "/dev/null", mode, 0);
    }
    case ChildProcess::Stream::Output: return posix_spawn_file_actions_adddup2(settings.Actions(), STDOUT_FILENO, fd);
    case ChildProcess::Stream::Captured: break;
  }
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return errno;
  const bool childReads = fd == STDIN_FILENO;
  parentEnd = FileDescriptor(ends[childReads ? 1 : 0]);
  childEnd = FileDescriptor(ends[childReads ? 0 : 1]);
  return posix_spawn_file_actions_adddup2(settings.Actions(), childEnd.Get(), fd);
}

}  // namespace

ErrorOr<StartedChild> StartChild(const std::string& program, const std::vector<std::string>& arguments,
                                 const ChildProcess::Options& options) {
  SpawnSettings settings;
  StartedChild started;
  FileDescriptor childEnds[3];
  const ChildProcess::Stream streams[3] = {options.in, options.out, options.err};
  FileDescriptor* parentEnds[3] = {&started.in, &started.out, &started.err};
  for (int fd = 0; fd < 3; ++fd) {
    const int error = Connect(settings, fd, streams[fd], *parentEnds[fd], childEnds[fd]);
    if (error != 0) return StartFailure(error);
  }
  // Descriptors this program opened without O_CLOEXEC (a held lock among them) stay here.
  if (const int error = posix_spawn_file_actions_addclosefrom_np(settings.Actions(), STDERR_FILENO + 1)) {
    return StartFailure(error);
  }
  // The program ignores SIGPIPE and may block signals for a while; the child gets neither.
  sigset_t none, pipeSignal;
  sigemptyset(&none);
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  posix_spawnattr_setsigmask(settings.Attributes(), &none);
  posix_spawnattr_setsigdefault(settings.Attributes(), &pipeSignal);
  posix_spawnattr_setflags(settings.Attributes(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> entries = options.environment.value_or(std::vector<std::string>());
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t child = 0;
  // posix_spawnp returns its error; it leaves errno alone.
  if (const int error = posix_spawnp(&child, program.c_str(), settings.Actions(), settings.Attributes(), argv.data(),
                                     options.environment ? envp.data() : environ)) {
    return StartFailure(error);
  }
  started.process = child;
  return started;
}

ErrorOr<std::size_t> ReadFromChild(int fd, char* buffer, std::size_t size) {
  while (true) {
    const ssize_t got = read(fd, buffer, size);
    if (got >= 0) return std::size_t(got);
    if (errno != EINTR) return Failure::FromSystem(ExitStatus::GenerationFailed, "read", LastSystemError());
  }
}

ErrorOr<void> WriteToChild(int fd, std::string_view bytes) {
  // A write into a pipe nobody reads raises SIGPIPE in the thread that writes: blocked here, and
  // taken back when it was this write's, so that a program that keeps its default action lives.
  sigset_t pipeSignal, before, pending;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  ErrorOr<void> written = WriteAll(fd, bytes);
  if (!written && written.Error().systemError == std::errc::broken_pipe && !alreadyPending) {
    const timespec now{};
    while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return written;
}

namespace {

ChildProcess::Ending EndingOf(int status) {
  ChildProcess::Ending ending;
  if (WIFEXITED(status)) ending.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  return ending;
}

}  // namespace

ErrorOr<ChildProcess::Ending> WaitForChild(std::intptr_t process) {
  int status = 0;
  while (waitpid(pid_t(process), &status, 0) < 0) {
    if (errno != EINTR) return Failure::FromSystem(ExitStatus::GenerationFailed, "wait", LastSystemError());
  }
  return EndingOf(status);
}

std::optional<ChildProcess::Ending> EndedChild(std::intptr_t process) {
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid_t(process), &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (ended <= 0) return std::nullopt;
  return EndingOf(status);
}

void LeaveChild(std::intptr_t process) { waitpid(pid_t(process), nullptr, WNOHANG); }

std::vector<std::string> SystemEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

std::optional<std::filesystem::path> ProgramOnPath(std::string_view program, std::string_view searchPath) {
  while (true) {
    const std::size_t end = searchPath.find(':');
    const std::string_view folder = searchPath.substr(0, end);
    const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : std::string(folder)) / program;
    struct stat status;
    if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == std::string_view::npos) return std::nullopt;
    searchPath.remove_prefix(end + 1);
  }
}
