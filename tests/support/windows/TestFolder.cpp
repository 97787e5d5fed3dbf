// The tests' folders, files and links under Wine: the folder lies under the Unix folder for
// temporary files (Wine's Z: drive), and links are Unix links, made and removed by Unix
// programs, which the system's calls here cannot remove without following them.
#include "tests/support/TestFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace test_support {

namespace {

std::wstring Wide(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())).wstring(); }

// The Unix path of a path on Wine's Z: drive.
std::string UnixPath(const fs::path& path) {
  std::string text = Shown(fs::absolute(path));
  if (text.size() < 2 || (text[0] != 'Z' && text[0] != 'z') || text[1] != ':') return {};
  text.erase(0, 2);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// Runs a Unix program; Wine gives no handle to wait on, so the caller waits for its effect.
bool StartUnix(const std::wstring& commandLine) {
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

}  // namespace

TestFolder::TestFolder(const std::string& prefix) {
  const char* variable = std::getenv("TMPDIR");
  const std::string unix = variable != nullptr && *variable == '/' ? variable : "/tmp";
  static int made = 0;
  m_path = fs::path(L"Z:" + Wide(unix)) / (Wide(prefix) + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                           std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++made));
  fs::create_directories(m_path);
  m_path = fs::canonical(m_path);
}

TestFolder::~TestFolder() {
  if (StartUnix(L"Z:\\bin\\rm -rf \"" + Wide(UnixPath(m_path)) + L"\"")) {
    WaitFor([&] { return GetFileAttributesW(m_path.c_str()) == INVALID_FILE_ATTRIBUTES; });
  }
}

namespace {

void TreeInto(const fs::path& root, const std::string& prefix, std::vector<std::string>& entries) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((root / L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::string relative = prefix + Shown(fs::path(name));
    entries.push_back(relative);
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      TreeInto(root / name, relative + "/", entries);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

std::vector<std::string> Tree(const fs::path& root) {
  std::vector<std::string> entries;
  TreeInto(root, "", entries);
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool MakeLink(const fs::path& target, const fs::path& link) {
  const std::string from = UnixPath(target);
  const std::string to = UnixPath(link);
  if (from.empty() || to.empty() || !StartUnix(L"Z:\\bin\\ln -s \"" + Wide(from) + L"\" \"" + Wide(to) + L"\"")) {
    return false;
  }
  return WaitFor([&] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

std::string Shown(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path DevicePath() { return L"NUL"; }

fs::path UnwritableFolder() { return L"Z:\\proc"; }

bool LinksAreReplaced() { return false; }

}  // namespace test_support
