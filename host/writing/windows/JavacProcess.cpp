// Running javac with CreateProcessW, its output through a pipe, and the system's folder for
// temporary files.
#include "host/writing/JavacProcess.h"

#include <windows.h>

#include <optional>

#include "host/base/ProgramOnPath.h"
#include "host/base/SystemError.h"
#include "host/base/SystemHandle.h"
#include "host/base/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

// One argument as the C runtime's command-line parser reads it back: quoted when it holds a
// space, a tab or a quote, each quote and the backslashes before it escaped.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// javac.exe in a folder of the PATH, or empty. Only the PATH: the system's own search would
// take a javac.exe lying in the current folder (often the project's) first.
std::wstring JavacOnPath() {
  std::wstring path(32767, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), DWORD(path.size())));
  const std::optional<fs::path> found = ProgramOnPath("javac.exe", Utf8Text(fs::path(path)));
  return found ? found->wstring() : std::wstring();
}

}  // namespace

fs::path TemporaryFilesFolder(std::string& problem) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) {
    problem = "no folder for temporary files: " + SystemText(LastSystemError());
    return {};
  }
  const fs::path path(std::wstring(folder, length));
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    problem = "no folder for temporary files (" + Utf8Text(path) + "): " +
              (attributes == INVALID_FILE_ATTRIBUTES ? SystemText(LastSystemError()) : std::string("it is not a folder"));
    return {};
  }
  return path;
}

JavacRun RunJavac(const std::vector<std::string>& arguments) {
  JavacRun run;
  const std::wstring javac = JavacOnPath();
  if (javac.empty()) return run;
  std::wstring commandLine = Quoted(javac);
  for (const std::string& argument : arguments) commandLine += L" " + Quoted(Utf8Path(argument).wstring());

  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return run;
  const SystemHandle reading{std::intptr_t(readEnd)};
  SystemHandle writing{std::intptr_t(writeEnd)};
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const SystemHandle nothing(std::intptr_t(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                        OPEN_EXISTING, 0, nullptr)));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = HANDLE(nothing.Get());
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(javac.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return run;
  }
  const SystemHandle child{std::intptr_t(process.hProcess)};
  CloseHandle(process.hThread);
  // Only the child holds the write end now: the reads end when it does.
  writing.Close();
  char buffer[4096];
  for (DWORD n = 0; ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0;) run.output.append(buffer, n);
  WaitForSingleObject(HANDLE(child.Get()), INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(HANDLE(child.Get()), &status);
  run.found = true;
  run.succeeded = status == 0;
  return run;
}
