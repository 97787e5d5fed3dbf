// Checking a project with javac: the sources on disk, or written from memory into a temporary folder.
#include "host/writing/JavaVerifier.h"

#include <string>
#include <system_error>

#include "host/base/ChildProcess.h"
#include "host/base/TemporaryFilesFolder.h"
#include "host/base/WholeFile.h"
#include "host/writing/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// The pattern of a temporary folder; empty, with `problem` set, when there is no usable one.
fs::path VerifyFolderPattern(std::string& problem) {
  const ErrorOr<fs::path> folder = TemporaryFilesFolder();
  if (!folder) {
    problem = folder.Error().message;
    return {};
  }
  return folder.Value() / "tidewell-verify-XXXXXX";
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

ErrorOr<JavaVerifier::Result> Compile(const std::vector<fs::path>& sources) {
  JavaVerifier::Result result;
  const fs::path pattern = VerifyFolderPattern(result.problem);
  TemporaryFolder classes(pattern);
  if (!MadeFolder(classes, pattern, result.problem)) return result;
  std::vector<std::string> arguments = {"-nowarn", "-d", classes.Path().string()};
  for (const fs::path& source : sources) arguments.push_back(source.string());
  // javac's errors and notes, in the order it wrote them.
  ChildProcess::Options options;
  options.in = ChildProcess::Stream::Null;
  options.out = ChildProcess::Stream::Captured;
  options.err = ChildProcess::Stream::Output;
  const ErrorOr<ChildProcess::Result> run = ChildProcess::Run("javac", arguments, options);
  if (!run && run.Error().systemError == std::errc::no_such_file_or_directory) return result;
  if (!run) {
    result.problem = run.Error().message;
    return result;
  }
  result.javacFound = true;
  result.compiles = run.Value().ending.Succeeded();
  result.output = CutLongLines(run.Value().out);
  return result;
}

}  // namespace

ErrorOr<JavaVerifier::Result> JavaVerifier::Verify(const std::vector<fs::path>& files) {
  std::vector<fs::path> sources;
  for (const fs::path& file : files) {
    if (IsJava(file)) sources.push_back(file);
  }
  return Compile(sources);
}

ErrorOr<JavaVerifier::Result> JavaVerifier::Verify(const GeneratedProject& project) {
  std::string problem;
  const fs::path pattern = VerifyFolderPattern(problem);
  TemporaryFolder folder(pattern);
  if (!MadeFolder(folder, pattern, problem)) {
    Result result;
    result.problem = problem;
    return result;
  }
  const auto failed = [](Failure failure) {
    failure.message = "--verify: " + failure.message;
    return failure;
  };
  std::vector<fs::path> sources;
  for (const GeneratedFile& file : project.files) {
    if (!IsJava(file.path)) continue;
    const fs::path path = folder.Path() / file.path;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) {
      return failed(Failure::FromSystem(ExitStatus::GenerationFailed, "cannot create the folder " +
                                                                          path.parent_path().string(), error));
    }
    if (ErrorOr<void> written = WriteNewFile(path, file.bytes); !written) return failed(written.Error());
    sources.push_back(path);
  }
  return Compile(sources);
}
