// Running javac with posix_spawnp, and TMPDIR for temporary files.
#include "host/writing/JavacProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// Picks the folder for temporary files and runs javac as a child process, gathering standard
// output and standard error through one pipe. The child is spawned with the pipe's write end in
// place of both; the parent then closes its own copy, reads to the end and only after that waits
// for the exit status. When the pipe or the spawn fails, the run comes back with its default
// fields, not with an error.
extern char** environ;

namespace fs = std::filesystem;

fs::path TemporaryFilesFolder(std::string& problem) {
  // An empty TMPDIR counts as unset.
  const char* variable = std::getenv("TMPDIR");
  const bool given = variable != nullptr && *variable != '\0';
  const fs::path folder = given ? fs::path(variable) : fs::path("/tmp");
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    problem = "no folder for temporary files (" + std::string(given ? "TMPDIR=" : "") + folder.string() +
              "): " + (error ? error.message() : std::string("it is not a folder"));
    return {};
  }
  return folder;
}

JavacRun RunJavac(const std::vector<std::string>& arguments) {
  JavacRun run;
  std::vector<std::string> words = {"javac"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `words`, which must stay unchanged until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t child = 0;
  // javac gets the default action for the SIGPIPE that this program ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const int spawned = posix_spawnp(&child, "javac", &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end open, the read loop below would never see the end of the pipe.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return run;
  }
  // Reading comes before waitpid because javac would block on a full pipe and never end.
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, std::size_t(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.found = true;
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}
