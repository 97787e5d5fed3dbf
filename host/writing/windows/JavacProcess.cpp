// Running javac with CreateProcessW, its output through a pipe, and the system's folder for
// temporary files.
#include "host/writing/JavacProcess.h"

#include "host/writing/windows/SystemFiles.h"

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

// javac.exe in a folder of the PATH, or empty.
std::wstring JavacOnPath() {
  wchar_t found[MAX_PATH];
  const DWORD length = SearchPathW(nullptr, L"javac", L".exe", MAX_PATH, found, nullptr);
  return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(found, length);
}

}  // namespace

fs::path TemporaryFilesFolder(std::string& problem) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) {
    problem = "no folder for temporary files: " + ReasonOf(GetLastError());
    return {};
  }
  const fs::path path(std::wstring(folder, length));
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    problem = "no folder for temporary files (" + Utf8Of(path) + "): " +
              (attributes == INVALID_FILE_ATTRIBUTES ? ReasonOf(GetLastError()) : std::string("it is not a folder"));
    return {};
  }
  return path;
}

JavacRun RunJavac(const std::vector<std::string>& arguments) {
  JavacRun run;
  const std::wstring javac = JavacOnPath();
  if (javac.empty()) return run;
  std::wstring commandLine = Quoted(javac);
  for (const std::string& argument : arguments) commandLine += L" " + Quoted(PathOf(argument).wstring());

  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return run;
  const OwnedHandle reading(readEnd);
  OwnedHandle writing(writeEnd);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const OwnedHandle nothing(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                        OPEN_EXISTING, 0, nullptr));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing.Get();
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(javac.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return run;
  }
  const OwnedHandle child(process.hProcess);
  CloseHandle(process.hThread);
  // Only the child holds the write end now: the reads end when it does.
  writing = OwnedHandle();
  char buffer[4096];
  for (DWORD n = 0; ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0;) run.output.append(buffer, n);
  WaitForSingleObject(child.Get(), INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(child.Get(), &status);
  run.found = true;
  run.succeeded = status == 0;
  return run;
}
