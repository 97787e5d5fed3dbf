// Finding the JDK of javac on the PATH through its release file.
#include "host/app/JdkOnPath.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "host/base/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// Finds javac, follows it to its JDK's folder and reads the feature version from the release file
// there. A step that fails gives nothing instead of an error. The key includes the opening quote,
// so what follows it starts with the version.
constexpr std::string_view kVersionKey = "JAVA_VERSION=\"";

// "17.0.2" gives 17; the old scheme "1.8.0_392" gives 8.
std::optional<int> FeatureVersion(std::string_view version) {
  if (version.starts_with("1.")) version.remove_prefix(2);
  int feature = 0;
  std::size_t i = 0;
  // The limit stops the loop after a fifth significant digit, at 99999 at most, so a long number
  // cannot overflow the int.
  for (; i < version.size() && version[i] >= '0' && version[i] <= '9' && feature < 10000; ++i) {
    feature = feature * 10 + (version[i] - '0');
  }
  if (i == 0) return std::nullopt;
  return feature;
}

// A file that cannot be opened yields no lines and so no version.
std::optional<int> ReleaseVersion(const fs::path& release) {
  std::ifstream file(release);
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with(kVersionKey)) return FeatureVersion(std::string_view(line).substr(kVersionKey.size()));
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> JdkFeatureVersionOnPath(std::string_view searchPath) {
  const std::optional<fs::path> javac = ProgramOnPath("javac", searchPath);
  if (!javac) return std::nullopt;
  std::error_code error;
  const fs::path real = fs::canonical(*javac, error);
  if (error) return std::nullopt;
  // From JDK/bin/javac, the first parent is bin and the second the JDK's folder.
  return ReleaseVersion(real.parent_path().parent_path() / "release");
}
