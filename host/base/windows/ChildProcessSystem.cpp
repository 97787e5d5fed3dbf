// The child process's system calls on Windows: the program looked for on the PATH with PATHEXT,
// CreateProcessW with a command line that CommandLineToArgvW reads back as the arguments, pipes
// as descriptors of the C runtime, and only the three standard handles inherited.
#include "host/base/ChildProcessSystem.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>

#include "host/base/SystemError.h"
#include "host/base/Utf8Path.h"
#include "host/base/windows/WindowsError.h"

namespace {

constexpr std::string_view kDefaultExtensions = ".COM;.EXE;.BAT;.CMD";

std::wstring Wide(std::string_view text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(std::size_t(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
  return wide;
}

std::string Utf8(std::wstring_view text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string Variable(const wchar_t* name) {
  std::wstring value(32767, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), DWORD(value.size())));
  return Utf8(value);
}

std::vector<std::string> SplitOnSemicolons(std::string_view list) {
  std::vector<std::string> entries;
  while (true) {
    const std::size_t end = list.find(';');
    std::string entry(list.substr(0, end));
    // A folder may be written in quotes.
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') entry = entry.substr(1, entry.size() - 2);
    entries.push_back(std::move(entry));
    if (end == std::string_view::npos) return entries;
    list.remove_prefix(end + 1);
  }
}

bool IsFile(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// One argument as CommandLineToArgvW reads it back: quoted when it is empty or holds a space, a
// tab or a quote, each quote and the backslashes before it escaped, and the backslashes before
// the closing quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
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

// A batch file runs in cmd.exe, which reads its arguments as commands of its own (& | % and the
// like): no quoting makes that safe, so none is started.
bool IsBatchFile(const std::filesystem::path& path) {
  std::wstring extension = path.extension().wstring();
  std::transform(extension.begin(), extension.end(), extension.begin(), ::towlower);
  return extension == L".bat" || extension == L".cmd";
}

Failure StartFailure(std::error_code error, const std::filesystem::path& program = {}) {
  Failure failure = Failure::FromSystem(ExitStatus::GenerationFailed, "start", error, PathText(program));
  failure.file = PathText(program);
  return failure;
}

// A handle for the child, closed here once it has it.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : m_handle(handle) {}
  ~OwnedHandle() {
    if (IsOpen()) CloseHandle(m_handle);
  }
  OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    std::swap(m_handle, other.m_handle);
    return *this;
  }
  HANDLE Get() const { return m_handle; }
  bool IsOpen() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_handle = nullptr;
};

// The child's handle for its standard stream `which` (STD_INPUT_HANDLE, ...) as `stream` says, made
// inheritable; a captured one gets a pipe whose other end becomes the descriptor `parentEnd`.
ErrorOr<OwnedHandle> ChildHandle(DWORD which, ChildProcess::Stream stream, FileDescriptor& parentEnd) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const bool childReads = which == STD_INPUT_HANDLE;
  switch (stream) {
    case ChildProcess::Stream::Null: {
      OwnedHandle nul(CreateFileW(L"NUL", childReads ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, OPEN_EXISTING, 0, nullptr));
      if (!nul.IsOpen()) return StartFailure(LastSystemError());
      return nul;
    }
    case ChildProcess::Stream::Captured: {
      HANDLE reading = nullptr, writing = nullptr;
      if (!CreatePipe(&reading, &writing, &inherited, 0)) return StartFailure(LastSystemError());
      OwnedHandle childEnd(childReads ? reading : writing);
      const HANDLE ours = childReads ? writing : reading;
      SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
      const int fd = _open_osfhandle(intptr_t(ours), (childReads ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
      if (fd < 0) {
        CloseHandle(ours);
        return StartFailure(LastRuntimeError());
      }
      parentEnd = FileDescriptor(fd);
      return childEnd;
    }
    case ChildProcess::Stream::Inherited:
    case ChildProcess::Stream::Output: break;
  }
  const HANDLE own = GetStdHandle(which);
  if (own == nullptr || own == INVALID_HANDLE_VALUE) return OwnedHandle();
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
    return StartFailure(LastSystemError());
  }
  return OwnedHandle(copy);
}

// The environment block CreateProcessW takes: each entry ended by a NUL, the block by another.
std::wstring EnvironmentBlock(const std::vector<std::string>& entries) {
  std::wstring block;
  for (const std::string& entry : entries) block += Wide(entry) + L'\0';
  return block + L'\0';
}

// The program to start: a path as it stands (with PATHEXT's extensions when it has none), a
// bare name from the folders of the PATH only; the system's own search would take one lying in
// the current folder (often the project's) first.
std::optional<std::filesystem::path> ProgramToStart(const std::string& program) {
  const std::filesystem::path path = Utf8Path(program);
  if (!path.has_parent_path()) return ProgramOnPath(program, Variable(L"PATH"));
  if (IsFile(path)) return path;
  return ProgramOnPath(PathText(path.filename()), PathText(path.parent_path()));
}

}  // namespace

ErrorOr<StartedChild> StartChild(const std::string& program, const std::vector<std::string>& arguments,
                                 const ChildProcess::Options& options) {
  const std::optional<std::filesystem::path> found = ProgramToStart(program);
  if (!found) return StartFailure(WindowsError(ERROR_FILE_NOT_FOUND));
  if (IsBatchFile(*found)) {
    Failure failure(ExitStatus::GenerationFailed,
                    PathText(*found) + " is a batch file, whose arguments cmd.exe could take for commands");
    failure.file = PathText(*found);
    return failure;
  }
  std::wstring commandLine = Quoted(found->wstring());
  for (const std::string& argument : arguments) commandLine += L" " + Quoted(Wide(argument));

  StartedChild started;
  const OwnedHandle input = TRY(ChildHandle(STD_INPUT_HANDLE, options.in, started.in));
  const OwnedHandle output = TRY(ChildHandle(STD_OUTPUT_HANDLE, options.out, started.out));
  const OwnedHandle error = TRY(ChildHandle(STD_ERROR_HANDLE, options.err, started.err));
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.Get();
  startup.StartupInfo.hStdOutput = output.Get();
  startup.StartupInfo.hStdError = options.err == ChildProcess::Stream::Output ? output.Get() : error.Get();

  // Only these handles are inherited, whatever else this program holds open.
  std::vector<HANDLE> handles;
  for (const HANDLE handle : {startup.StartupInfo.hStdInput, startup.StartupInfo.hStdOutput, startup.StartupInfo.hStdError}) {
    if (handle != nullptr && std::find(handles.begin(), handles.end(), handle) == handles.end()) handles.push_back(handle);
  }
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<unsigned char> list(size);
  startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
  if (!InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size)) return StartFailure(LastSystemError(), *found);
  const bool listed = handles.empty() || UpdateProcThreadAttribute(startup.lpAttributeList, 0,
                                                                   PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                                                                   handles.size() * sizeof(HANDLE), nullptr, nullptr);
  std::wstring environment = options.environment ? EnvironmentBlock(*options.environment) : std::wstring();
  PROCESS_INFORMATION process{};
  const bool created =
      listed && CreateProcessW(found->c_str(), commandLine.data(), nullptr, nullptr, !handles.empty(),
                               EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT,
                               options.environment ? environment.data() : nullptr, nullptr, &startup.StartupInfo, &process);
  const std::error_code reason = created ? std::error_code() : LastSystemError();
  DeleteProcThreadAttributeList(startup.lpAttributeList);
  if (!created) return StartFailure(reason, *found);
  CloseHandle(process.hThread);
  started.process = std::intptr_t(process.hProcess);
  return started;
}

ErrorOr<std::size_t> ReadFromChild(int fd, char* buffer, std::size_t size) {
  // The C runtime reads a pipe whose writer has gone as its end.
  const int got = _read(fd, buffer, unsigned(std::min<std::size_t>(size, INT_MAX)));
  if (got < 0) return Failure::FromSystem(ExitStatus::GenerationFailed, "read", LastRuntimeError());
  return std::size_t(got);
}

ErrorOr<void> WriteToChild(int fd, std::string_view bytes) { return WriteAll(fd, bytes); }

ErrorOr<ChildProcess::Ending> WaitForChild(std::intptr_t process) {
  const OwnedHandle child{HANDLE(process)};
  DWORD status = 0;
  if (WaitForSingleObject(child.Get(), INFINITE) == WAIT_FAILED || !GetExitCodeProcess(child.Get(), &status)) {
    return Failure::FromSystem(ExitStatus::GenerationFailed, "wait", LastSystemError());
  }
  ChildProcess::Ending ending;
  ending.exitStatus = int(status);
  return ending;
}

std::optional<ChildProcess::Ending> EndedChild(std::intptr_t process) {
  DWORD status = 0;
  if (WaitForSingleObject(HANDLE(process), 0) != WAIT_OBJECT_0 || !GetExitCodeProcess(HANDLE(process), &status)) {
    return std::nullopt;
  }
  CloseHandle(HANDLE(process));
  ChildProcess::Ending ending;
  ending.exitStatus = int(status);
  return ending;
}

void LeaveChild(std::intptr_t process) { CloseHandle(HANDLE(process)); }

std::vector<std::string> SystemEnvironment() {
  std::vector<std::string> entries;
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return entries;
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) entries.push_back(Utf8(std::wstring_view(entry)));
  FreeEnvironmentStringsW(block);
  return entries;
}

std::optional<std::filesystem::path> ProgramOnPath(std::string_view program, std::string_view searchPath) {
  const std::string pathExt = Variable(L"PATHEXT");
  std::vector<std::string> extensions = SplitOnSemicolons(pathExt.empty() ? kDefaultExtensions : pathExt);
  // A name that has an extension already is tried as it stands first.
  if (Utf8Path(program).has_extension()) extensions.insert(extensions.begin(), "");
  for (const std::string& folder : SplitOnSemicolons(searchPath)) {
    const std::filesystem::path base = Utf8Path(folder.empty() ? "." : folder);
    for (const std::string& extension : extensions) {
      const std::filesystem::path candidate = base / Utf8Path(std::string(program) + extension);
      if (IsFile(candidate)) return candidate;
    }
  }
  return std::nullopt;
}
