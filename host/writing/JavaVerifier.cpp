// Running javac on a project.
#include "host/writing/JavaVerifier.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "host/writing/TemporaryFolder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The pattern of a temporary folder; empty, with `problem` set, when there is no usable one.
fs::path VerifyFolderPattern(std::string& problem) {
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
  return folder / "tidewell-verify-XXXXXX";
}

bool MadeFolder(const TemporaryFolder& folder, const fs::path& pattern, std::string& problem) {
  if (!folder.Path().empty()) return true;
  if (problem.empty()) {
    problem = "cannot create a temporary folder in " + pattern.parent_path().string() + ": " + folder.Error();
  }
  return false;
}

bool IsJava(const fs::path& path) { return path.extension() == ".java"; }

// javac echoes the source line of an error: a generated line can be tens of thousands of bytes.
constexpr std::size_t kLongestShownLine = 1000;

// Output with every line longer than kLongestShownLine cut there (before a whole UTF-8
// character) and marked as cut.
std::string CutLongLines(const std::string& output) {
  std::string shown;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    end = end == std::string::npos ? output.size() : end;
    const std::size_t length = end - start;
    if (length <= kLongestShownLine) {
      shown.append(output, start, length);
    } else {
      std::size_t cut = start + kLongestShownLine;
      while (cut > start && (static_cast<unsigned char>(output[cut]) & 0xC0) == 0x80) --cut;
      shown.append(output, start, cut - start);
      shown += " [line cut: " + std::to_string(length) + " bytes in all]";
    }
    if (end < output.size()) shown += '\n';
    start = end + 1;
  }
  return shown;
}

JavaVerifier::Result Compile(const std::vector<fs::path>& sources) {
  JavaVerifier::Result result;
  const fs::path pattern = VerifyFolderPattern(result.problem);
  TemporaryFolder classes(pattern);
  if (!MadeFolder(classes, pattern, result.problem)) return result;
  std::vector<std::string> arguments = {"javac", "-nowarn", "-d", classes.Path().string()};
  for (const fs::path& source : sources) arguments.push_back(source.string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return result;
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
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return result;
  }
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, std::size_t(n));
  close(pipeEnds[0]);
  result.output = CutLongLines(result.output);
  int status = 0;
  waitpid(child, &status, 0);
  result.javacFound = true;
  result.compiles = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

}  // namespace

JavaVerifier::Result JavaVerifier::Verify(const std::vector<fs::path>& files) {
  std::vector<fs::path> sources;
  for (const fs::path& file : files) {
    if (IsJava(file)) sources.push_back(file);
  }
  return Compile(sources);
}

JavaVerifier::Result JavaVerifier::Verify(const GeneratedProject& project) {
  std::string problem;
  const fs::path pattern = VerifyFolderPattern(problem);
  TemporaryFolder folder(pattern);
  if (!MadeFolder(folder, pattern, problem)) {
    Result result;
    result.problem = problem;
    return result;
  }
  std::vector<fs::path> sources;
  for (const GeneratedFile& file : project.files) {
    if (!IsJava(file.path)) continue;
    const fs::path path = folder.Path() / file.path;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << file.bytes;
    sources.push_back(path);
  }
  return Compile(sources);
}
