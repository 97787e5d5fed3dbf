// What the writer's tests on Windows share: the project they write, a folder of their own under
// the Unix temporary folder (Wine's Z:), files put and read there, the tree of a folder as names,
// Unix links made with ln (the host system's links, which Wine shows as reparse points), and the
// events through which a test stops a writer before each move.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/writing/GeneratedProject.h"
#include "host/writing/MovePause.h"
#include "host/writing/windows/MovePauseEvents.h"

namespace writer_test {

namespace fs = std::filesystem;

inline GeneratedProject SampleProject() {
  GeneratedProject project;
  project.directories = {"docs"};
  project.files = {{"README.TXT", "read me\r\n", true},
                   {"Mailer.java", "class Mailer {}\r\n", true},
                   {"lib/Part.bin", std::string("\0\1\2", 3), false}};
  return project;
}

inline std::string Narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

inline void Put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry under `root` as sorted relative paths with '/', a link listed and not entered.
inline std::vector<std::string> Tree(const fs::path& root, const std::string& prefix = "") {
  std::vector<std::string> entries;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((root / L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::string relative = prefix + Narrow(name);
    entries.push_back(relative);
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      for (std::string& below : Tree(root / name, relative + "/")) entries.push_back(std::move(below));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(entries.begin(), entries.end());
  return entries;
}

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

// The Unix path of a path on Wine's Z: drive.
inline std::string UnixPath(const fs::path& path) {
  std::string text = Narrow(fs::absolute(path).wstring());
  if (text.size() < 2 || (text[0] != 'Z' && text[0] != 'z') || text[1] != ':') return {};
  text.erase(0, 2);
  for (char& c : text) c = c == '\\' ? '/' : c;
  return text;
}

// Runs a Unix program; Wine gives no handle to wait on, so the caller waits for its effect.
inline bool StartUnix(const std::wstring& commandLine) {
  std::wstring line = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

inline std::wstring Wide(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())).wstring(); }

// A Unix symbolic link at `link` to `target`, made by ln; true once it is there.
inline bool MakeUnixLink(const fs::path& target, const fs::path& link) {
  const std::string from = UnixPath(target);
  const std::string to = UnixPath(link);
  if (from.empty() || to.empty() || !StartUnix(L"Z:\\bin\\ln -s \"" + Wide(from) + L"\" \"" + Wide(to) + L"\"")) {
    return false;
  }
  return WaitFor([&] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

// A folder of the test's own, removed with everything in it (links not followed) at the end.
class TestFolder {
 public:
  TestFolder() {
    const char* variable = std::getenv("TMPDIR");
    const std::string unix = variable != nullptr && *variable == '/' ? variable : "/tmp";
    m_path = fs::path(L"Z:" + Wide(unix)) /
             (L"tidewell-writer-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()));
    fs::create_directories(m_path);
    // The folder as the system names it, so that the writer's paths and the test's compare.
    m_path = fs::canonical(m_path);
  }
  ~TestFolder() {
    // rm removes links without following them, which the system's calls here cannot.
    if (StartUnix(L"Z:\\bin\\rm -rf \"" + Wide(UnixPath(m_path)) + L"\"")) {
      WaitFor([&] { return GetFileAttributesW(m_path.c_str()) == INVALID_FILE_ATTRIBUTES; });
    }
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// Stops the writers of process `process` before each move while it lives (MovePause).
class MovePauses {
 public:
  explicit MovePauses(DWORD process = GetCurrentProcessId())
      : m_paused(CreateEventW(nullptr, FALSE, FALSE, MovePausedEventName(process).c_str())),
        m_resume(CreateEventW(nullptr, FALSE, FALSE, MoveResumeEventName(process).c_str())) {
    SetEnvironmentVariableA(MovePause::kVariable, "1");
  }
  // Lets a writer stopped now (or about to stop) go on, and stops none after.
  ~MovePauses() {
    SetEnvironmentVariableA(MovePause::kVariable, nullptr);
    SetEvent(m_resume);
    CloseHandle(m_paused);
    CloseHandle(m_resume);
  }
  MovePauses(const MovePauses&) = delete;
  MovePauses& operator=(const MovePauses&) = delete;

  // Waits for the writer to stop before its next move.
  bool WaitForPause() { return WaitForSingleObject(m_paused, 60000) == WAIT_OBJECT_0; }
  void Resume() { SetEvent(m_resume); }

 private:
  HANDLE m_paused;
  HANDLE m_resume;
};

// The event through which the child writer tells that it noted Ctrl-C.
inline std::wstring NotedEventName(DWORD process) { return L"tidewell-test-noted-" + std::to_wstring(process); }
// The event through which the child tells that it waits for Ctrl-C outside the writer.
inline std::wstring ReadyEventName(DWORD process) { return L"tidewell-test-ready-" + std::to_wstring(process); }

}  // namespace writer_test
