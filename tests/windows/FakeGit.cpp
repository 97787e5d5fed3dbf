// Stands in for git.exe in the tests of update (Linux's git run from Wine loses its exit status):
// answers the commands the git work tree asks, from files in the .git folder above the folder
// that -C names, and writes what it was asked where a test can read it.
//   .git\tracked   the tracked files, one path from the top a line ("S PATH": left out by sparse
//                  checkout)
//   .git\changed   the modified or staged ones, one "XY PATH" a line, as git status shows them
//   .git\calls     each command's arguments after -C DIR, one line a command (written)
//   .git\index-info  what update-index was given, as given (written)
//   .git\blob-HASH   each object hash-object wrote, as given (written)
// Every other command, and a folder with no .git above it, fails as git does outside a work tree.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

void Write(DWORD stream, const std::string& bytes) {
  DWORD written = 0;
  WriteFile(GetStdHandle(stream), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

std::string ReadInput() {
  std::string input;
  char buffer[4096];
  for (DWORD n = 0; ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &n, nullptr) && n > 0;) {
    input.append(buffer, n);
  }
  return input;
}

std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

void Append(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Whether `path` is one of the pathspecs or lies in a folder one names.
bool Asked(const std::string& path, const std::vector<std::string>& pathspecs, const std::string& prefix) {
  for (const std::string& spec : pathspecs) {
    const std::string full = prefix + spec;
    if (path == full || path.starts_with(full + "/")) return true;
  }
  return false;
}

// A made-up object name: the same bytes give the same one.
std::string Hash(const std::string& bytes) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (const char c : bytes) hash = (hash ^ std::uint8_t(c)) * 1099511628211ULL;
  char text[41];
  std::snprintf(text, sizeof text, "%016llx%016llx%08x", static_cast<unsigned long long>(hash),
                static_cast<unsigned long long>(~hash), unsigned(hash >> 7));
  return text;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Narrow(wide[i]));
  LocalFree(wide);
  if (arguments.size() < 3 || arguments[0] != "-C") {
    Write(STD_ERROR_HANDLE, "fake git: run as git -C DIR COMMAND ...\n");
    return 129;
  }
  const fs::path folder = fs::absolute(fs::path(std::u8string(arguments[1].begin(), arguments[1].end())));
  arguments.erase(arguments.begin(), arguments.begin() + 2);
  fs::path top = folder;
  while (!fs::is_directory(top / ".git") && top != top.parent_path()) top = top.parent_path();
  const fs::path git = top / ".git";
  if (!fs::is_directory(git)) {
    Write(STD_ERROR_HANDLE, "fatal: not a git repository (or any of the parent directories): .git\n");
    return 128;
  }
  std::string line;
  for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + argument;
  Append(git / "calls", line + "\n");
  std::string prefix = fs::relative(folder, top).generic_string();
  prefix = prefix == "." ? "" : prefix + "/";
  const std::string& command = arguments[0];
  const auto separator = std::find(arguments.begin(), arguments.end(), "--");
  const std::vector<std::string> pathspecs(separator == arguments.end() ? separator : separator + 1, arguments.end());

  if (command == "rev-parse") {
    Write(STD_OUTPUT_HANDLE, "true\n" + prefix + "\n");
  } else if (command == "status") {
    for (const std::string& entry : Lines(git / "changed")) {
      if (entry.size() > 3 && Asked(entry.substr(3), pathspecs, prefix)) Write(STD_OUTPUT_HANDLE, entry + '\0');
    }
  } else if (command == "ls-files") {
    for (const std::string& entry : Lines(git / "tracked")) {
      const bool leftOut = entry.starts_with("S ");
      const std::string path = leftOut ? entry.substr(2) : entry;
      if (Asked(path, pathspecs, prefix)) {
        Write(STD_OUTPUT_HANDLE, (leftOut ? "S " : "H ") + path.substr(prefix.size()) + '\0');
      }
    }
  } else if (command == "hash-object") {
    const std::string object = ReadInput();
    const std::string hash = Hash(object);
    std::ofstream(git / ("blob-" + hash), std::ios::binary) << object;
    Write(STD_OUTPUT_HANDLE, hash + "\n");
  } else if (command == "update-index") {
    Append(git / "index-info", ReadInput());
  } else {
    Write(STD_ERROR_HANDLE, "fake git: " + command + " is not a command it answers\n");
    return 1;
  }
  return 0;
}
