// Writing a file through a temporary file and a move that replaces it.
#include "host/writing/PendingFile.h"

#include "host/base/HostError.h"
#include "host/base/windows/WindowsError.h"
#include "host/writing/StagingNames.h"
#include "host/writing/windows/SystemFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAttempts = 100;
// The attributes a file that replaces another takes from it.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void Fail(const fs::path& path, DWORD error) {
  ThrowFailure(Failure::FromSystem(ExitStatus::GenerationFailed, "cannot write " + Utf8Of(path), WindowsError(error)));
}


fs::path FolderOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }

// A final path as an ordinary one: \\?\C:\folder\name is C:\folder\name.
fs::path Ordinary(std::wstring final) {
  constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
  constexpr std::wstring_view kLong = L"\\\\?\\";
  if (final.starts_with(kUnc)) return L"\\\\" + final.substr(kUnc.size());
  if (final.starts_with(kLong)) return final.substr(kLong.size());
  return final;
}

// What the system calls the kind of thing a handle is open on, when it is not a file on a disk.
const char* KindOf(const fs::path& path) {
  const OwnedHandle opened(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!opened.IsOpen()) return nullptr;
  switch (GetFileType(opened.Get())) {
    case FILE_TYPE_CHAR: return "a device";
    case FILE_TYPE_PIPE: return "a pipe";
    default: return nullptr;
  }
}

}  // namespace

ErrorOr<fs::path> PendingFile::Target(const fs::path& path) {
  const auto refuse = [&](const fs::path& target, const std::string& what) {
    return Failure(ExitStatus::UsageError, "cannot save the answers to " + Utf8Of(path) +
                                               (target == path ? "" : " (a link to " + Utf8Of(target) + ")") +
                                               ": it is " + what + ", not a file");
  };
  if (const char* kind = KindOf(path)) return refuse(path, kind);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return path;  // a new name (or one the write will fail on)
  // A link is followed to the file it leads to, which the move then replaces; the link stays.
  fs::path target = path;
  const std::wstring final = FinalPathOf(path);
  if (!final.empty() && !SameFinalPath(final, FinalPathBelow(FinalPathOf(FolderOf(path)), path.filename().wstring()))) {
    target = Ordinary(final);
  }
  const DWORD targetAttributes = target == path ? attributes : GetFileAttributesW(target.c_str());
  if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return refuse(target, "a folder");
  }
  return target;
}

std::vector<fs::path> PendingFile::Leftovers(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  std::vector<fs::path> found;
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileExW((FolderOf(target) / L"*").c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    const std::string name = Utf8OfWide(entry.cFileName);
    if (IsRandomName(name, prefix)) found.push_back(FolderOf(target) / entry.cFileName);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return found;
}

PendingFile::PendingFile(fs::path target, std::string_view bytes) : m_path(std::move(target)) {
  const DWORD old = GetFileAttributesW(m_path.c_str());
  m_bReplaces = old != INVALID_FILE_ATTRIBUTES;
  OwnedHandle out;
  for (int attempt = 0; !out.IsOpen(); ++attempt) {
    m_temporary = FolderOf(m_path) / PathOf(TemporaryPrefix(m_path) + RandomLetters());
    out = OwnedHandle(CreateFileW(m_temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    const DWORD error = GetLastError();
    if (!out.IsOpen() && (error != ERROR_FILE_EXISTS || attempt == kAttempts)) {
      m_temporary.clear();
      Fail(m_path, error);
    }
  }
  // The destructor does not run for a constructor that throws.
  const auto fail = [this](DWORD error) {
    DeleteFileW(m_temporary.c_str());
    Fail(m_path, error);
  };
  for (std::size_t done = 0; done < bytes.size();) {
    const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(out.Get(), bytes.data() + done, chunk, &written, nullptr)) fail(GetLastError());
    if (written == 0) fail(ERROR_WRITE_FAULT);
    done += written;
  }
  if (m_bReplaces && !FlushFileBuffers(out.Get())) fail(GetLastError());
  out = OwnedHandle();
  // Made with the attributes a new file gets, or given the replaced file's (read-only last).
  if (m_bReplaces && (old & kKeptAttributes) != 0 && !SetFileAttributesW(m_temporary.c_str(), old & kKeptAttributes)) {
    fail(GetLastError());
  }
}

PendingFile::~PendingFile() {
  if (m_temporary.empty()) return;
  SetFileAttributesW(m_temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(m_temporary.c_str());
}

fs::path PendingFile::Folder() const { return FolderOf(m_path); }

void PendingFile::Commit() {
  // A read-only file is replaced only once it is not: its new version is read-only again.
  const DWORD old = GetFileAttributesW(m_path.c_str());
  const bool readOnly = old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY);
  if (readOnly && !SetFileAttributesW(m_path.c_str(), old & ~FILE_ATTRIBUTE_READONLY)) Fail(m_path, GetLastError());
  if (!MoveFileExW(m_temporary.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    if (readOnly) SetFileAttributesW(m_path.c_str(), old);
    Fail(m_path, error);
  }
  m_temporary.clear();
}
