// What the C++ tests that touch files share on every system: a folder of the test's own under
// the system's folder for temporary files, removed with everything in it (links not followed)
// when the test ends, files put and read there, a folder's tree as names, links made as the host
// system makes them, and waiting for a condition. One source for both builds (TestFolder.cpp,
// windows/TestFolder.cpp hold what each system does).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

namespace fs = std::filesystem;

class TestFolder {
 public:
  // Named PREFIX and a unique part, as the system names it, so that the paths a program under
  // test makes and the test's own compare.
  explicit TestFolder(const std::string& prefix = "tidewell-test-");
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// Writes `bytes` to `path`, making the folders above it.
void Put(const fs::path& path, const std::string& bytes);
// The bytes of `path`, empty when it cannot be read.
std::string Get(const fs::path& path);
// Every entry under `root` as sorted relative paths with '/', a link listed and not entered.
std::vector<std::string> Tree(const fs::path& root);
// A symbolic link at `link` to `target`; on Windows a Unix link made by ln, which the system
// shows as a link or junction. True once it is there.
bool MakeLink(const fs::path& target, const fs::path& link);
// The UTF-8 text of a path, as the program's messages show it.
std::string Shown(const fs::path& path);

// What differs between the systems as the writer's contract says: a device to name
// ("/dev/null", "NUL"), a folder no file can be made in ("/proc"), and whether a link that
// stands where a generated file goes is replaced as a link (Unix) or refused (Windows, where
// moving a link can move what it leads to).
fs::path DevicePath();
fs::path UnwritableFolder();
bool LinksAreReplaced();

// Waits for `condition` for a minute at most.
template <class Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace test_support
