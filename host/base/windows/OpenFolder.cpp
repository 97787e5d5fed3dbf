// The writer's calls of the file system on Windows: folder handles, NtCreateFile relative to one
// (OBJECT_ATTRIBUTES.RootDirectory) and FileRenameInformation with a RootDirectory for moves that
// replace nothing, a lock file that no other open can share. The system may follow a link when
// it opens a name (Wine always does), so every entry opened is checked to be where its name says:
// its final path is its folder's and its name, else it counts as a link.
#include "host/base/OpenFolder.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winternl.h>

#include <vector>

#include "host/base/DeviceNames.h"
#include "host/base/FileDescriptor.h"
#include "host/base/SystemError.h"
#include "host/base/Utf8Path.h"
#include "host/base/WholeFile.h"
#include "host/base/windows/CrashPoint.h"
#include "host/base/windows/WindowsError.h"

namespace fs = std::filesystem;

namespace {

// The lock of a folder: this file in it, made and held open with no sharing and removed when
// closed, so a run that ends in any way leaves none behind.
constexpr std::string_view kLockFileName = ".tidewell-lock";
// How long a waiting run sleeps before it asks again: the holder's end gives no signal to wait on.
constexpr DWORD kLockRetryMilliseconds = 50;
// The attributes a file that replaces another takes from it.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A link where none may be: the system's code for a name it cannot take as it stands.
constexpr DWORD kLinked = ERROR_CANT_RESOLVE_FILENAME;

Failure Failed(const char* call, DWORD error) {
  return Failure::FromSystem(ExitStatus::GenerationFailed, call, WindowsError(error));
}

Failure FailedStatus(const char* call, NTSTATUS status) { return Failed(call, RtlNtStatusToDosError(status)); }

HANDLE Raw(const OpenFolder& folder) { return HANDLE(folder.Handle().Get()); }

std::wstring Wide(const std::string& name) { return Utf8Path(name).wstring(); }

struct Opened {
  NTSTATUS status;
  SystemHandle handle;
};

// NtCreateFile of `name` relative to `folder`, for synchronous reads and writes.
Opened OpenRelative(HANDLE folder, const std::string& name, ACCESS_MASK access, ULONG disposition, ULONG options,
                    ULONG share = kShareAll, ULONG attributes = 0) {
  std::wstring wide = Wide(name);
  UNICODE_STRING unicode;
  unicode.Buffer = wide.data();
  unicode.Length = USHORT(wide.size() * sizeof(wchar_t));
  unicode.MaximumLength = unicode.Length;
  OBJECT_ATTRIBUTES object;
  InitializeObjectAttributes(&object, &unicode, OBJ_CASE_INSENSITIVE, folder, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE handle = nullptr;
  const NTSTATUS status = NtCreateFile(&handle, access | SYNCHRONIZE, &object, &io, nullptr, attributes, share,
                                       disposition, options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (status < 0) return {status, SystemHandle()};
  return {status, SystemHandle(std::intptr_t(handle))};
}

bool IsMissing(NTSTATUS status) {
  return status == NTSTATUS(0xC0000034L) || status == NTSTATUS(0xC000003AL);  // name, path not found
}

std::wstring FinalPathOf(HANDLE handle) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

// Whether `entry` is `name` in the folder `folder` itself, not what a link there leads to.
bool IsBelow(HANDLE entry, HANDLE folder, const std::wstring& name) {
  std::wstring expected = FinalPathOf(folder);
  if (expected.empty()) return false;
  if (!expected.ends_with(L'\\')) expected += L'\\';
  expected += name;
  const std::wstring final = FinalPathOf(entry);
  return !final.empty() && CompareStringOrdinal(final.data(), int(final.size()), expected.data(),
                                                int(expected.size()), TRUE) == CSTR_EQUAL;
}

std::uint64_t Joined(DWORD high, DWORD low) { return (std::uint64_t(high) << 32) | low; }

ErrorOr<EntryIdentity> IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return Failed("stat", GetLastError());
  EntryIdentity identity;
  identity.mode = information.dwFileAttributes;
  identity.kind = (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? EntryKind::Reparse
                  : (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder
                                                                              : EntryKind::File;
  identity.size = Joined(information.nFileSizeHigh, information.nFileSizeLow);
  identity.modified =
      std::int64_t(Joined(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime));
  identity.device = information.dwVolumeSerialNumber;
  identity.inode = Joined(information.nFileIndexHigh, information.nFileIndexLow);
  return identity;
}

// `name` in `folder`, opened for `access` without following a link: a link fails (kLinked).
ErrorOr<SystemHandle> OpenEntry(const OpenFolder& folder, const std::string& name, ACCESS_MASK access,
                                ULONG options = 0) {
  Opened opened = OpenRelative(Raw(folder), name, access | FILE_READ_ATTRIBUTES, FILE_OPEN,
                               options | FILE_OPEN_REPARSE_POINT);
  if (opened.status < 0) return FailedStatus("open", opened.status);
  const ErrorOr<EntryIdentity> identity = IdentityOfHandle(HANDLE(opened.handle.Get()));
  if (!identity) return identity.Error();
  if (identity.Value().kind == EntryKind::Reparse || !IsBelow(HANDLE(opened.handle.Get()), Raw(folder), Wide(name))) {
    return Failed("open", kLinked);
  }
  return std::move(opened.handle);
}

ErrorOr<void> SetAttributes(HANDLE handle, DWORD attributes) {
  PassMutatingCall("chmod");
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  if (!SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic)) return Failed("chmod", GetLastError());
  return {};
}

ErrorOr<void> Rename(HANDLE entry, const OpenFolder& to, const std::string& toName, bool replace) {
  const std::wstring name = Wide(toName);
  std::vector<char> buffer(sizeof(FILE_RENAME_INFORMATION) + name.size() * sizeof(wchar_t));
  auto* information = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
  information->ReplaceIfExists = replace;
  information->RootDirectory = Raw(to);
  information->FileNameLength = ULONG(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), information->FileName);
  IO_STATUS_BLOCK io;
  PassMutatingCall("rename");
  const NTSTATUS status = NtSetInformationFile(entry, &io, information, ULONG(buffer.size()), FileRenameInformation);
  if (status < 0) return FailedStatus("rename", status);
  return {};
}

// A Win32 path opened for its attributes; a link at its end is followed only with `followLink`.
SystemHandle OpenPath(const fs::path& path, DWORD access, bool followLink) {
  const HANDLE handle = CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
  return handle == INVALID_HANDLE_VALUE ? SystemHandle() : SystemHandle(std::intptr_t(handle));
}

// Whether the entry opened at `path` is what a link there leads to (what its folder is reached
// through does not count).
bool IsLinkAt(const fs::path& path, HANDLE entry) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error).lexically_normal();
  fs::path normal = absolute;
  while (normal.has_relative_path() && normal.filename().empty()) normal = normal.parent_path();
  if (error || !normal.has_relative_path()) return false;  // a drive's root
  const SystemHandle parent = OpenPath(normal.parent_path(), FILE_READ_ATTRIBUTES, true);
  return parent.IsOpen() && !IsBelow(entry, HANDLE(parent.Get()), normal.filename().wstring());
}

// A final path as an ordinary one: \\?\C:\folder\name is C:\folder\name.
fs::path Ordinary(const std::wstring& final) {
  constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
  constexpr std::wstring_view kLong = L"\\\\?\\";
  if (final.starts_with(kUnc)) return L"\\\\" + final.substr(kUnc.size());
  if (final.starts_with(kLong)) return final.substr(kLong.size());
  return final;
}

// Marks the entry open at `handle` for removal when its last handle closes; `call` names the
// removal in a failure.
ErrorOr<void> DeleteOnClose(HANDLE handle, const char* call) {
  FILE_DISPOSITION_INFORMATION disposition{TRUE};
  IO_STATUS_BLOCK io;
  PassMutatingCall("unlink");
  const NTSTATUS status = NtSetInformationFile(handle, &io, &disposition, sizeof disposition, FileDispositionInformation);
  if (status < 0) return FailedStatus(call, status);
  return {};
}

}  // namespace

ErrorOr<EntryIdentity> IdentityAt(const fs::path& path, bool followLink) {
  const SystemHandle opened = OpenPath(path, FILE_READ_ATTRIBUTES, followLink);
  if (!opened.IsOpen()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return EntryIdentity{};
    return Failed("stat", error);
  }
  const HANDLE handle = HANDLE(opened.Get());
  switch (GetFileType(handle)) {
    case FILE_TYPE_CHAR: return EntryIdentity{EntryKind::Device};
    case FILE_TYPE_PIPE: return EntryIdentity{EntryKind::Pipe};
    default: break;
  }
  EntryIdentity identity = TRY(IdentityOfHandle(handle));
  if (!followLink && IsLinkAt(path, handle)) identity.kind = EntryKind::Reparse;
  return identity;
}

ErrorOr<fs::path> LinkTarget(const fs::path& path) {
  const SystemHandle opened = OpenPath(path, FILE_READ_ATTRIBUTES, true);
  const std::wstring final = opened.IsOpen() ? FinalPathOf(HANDLE(opened.Get())) : std::wstring();
  if (final.empty()) return Failed("readlink", GetLastError());
  return Ordinary(final);
}

ErrorOr<void> CheckCanAddEntries(const fs::path& folder) {
  const SystemHandle opened = OpenPath(folder, FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY, true);
  if (!opened.IsOpen()) return Failed("access", GetLastError());
  return {};
}

std::size_t NameLength(std::string_view name) { return Utf8Path(name).wstring().size(); }

const char* NameLengthUnit() { return "characters"; }

std::optional<std::string> NameTheSystemChanges(std::string_view name) {
  const std::string quoted = "the name '" + std::string(name) + "' ";
  if (name.ends_with('.')) return quoted + "ends in a dot, which Windows drops from a name";
  if (name.ends_with(' ')) return quoted + "ends in a space, which Windows drops from a name";
  // "NUL.txt" is the device as well.
  if (IsWindowsDeviceName(name.substr(0, name.find('.')))) return quoted + "is a name that Windows reserves for a device";
  return std::nullopt;
}

const char* KeptModeName() { return "attributes"; }

bool IsLockEntryName(std::string_view name) { return name == kLockFileName; }

ErrorOr<OpenFolder> OpenFolder::Open(const fs::path& path, bool followLink) {
  SystemHandle opened = OpenPath(path, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES, followLink);
  if (!opened.IsOpen()) return Failed("open", GetLastError());
  const EntryIdentity identity = TRY(IdentityOfHandle(HANDLE(opened.Get())));
  if (!followLink && (identity.kind == EntryKind::Reparse || IsLinkAt(path, HANDLE(opened.Get())))) {
    return Failed("open", kLinked);
  }
  if (identity.kind != EntryKind::Folder) return Failed("open", ERROR_DIRECTORY);
  return OpenFolder(std::move(opened));
}

ErrorOr<OpenFolder> OpenFolder::OpenBelow(const std::string& name) const {
  return OpenFolder(TRY(OpenEntry(*this, name, FILE_LIST_DIRECTORY | FILE_TRAVERSE, FILE_DIRECTORY_FILE)));
}

ErrorOr<std::vector<std::string>> OpenFolder::List() const {
  std::vector<std::string> names;
  std::vector<char> buffer(64 * 1024);
  for (FILE_INFO_BY_HANDLE_CLASS which = FileFullDirectoryRestartInfo;; which = FileFullDirectoryInfo) {
    if (!GetFileInformationByHandleEx(Raw(*this), which, buffer.data(), DWORD(buffer.size()))) {
      const DWORD error = GetLastError();
      if (error == ERROR_NO_MORE_FILES) return names;
      return Failed("readdir", error);
    }
    for (std::size_t offset = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_FULL_DIR_INFO*>(buffer.data() + offset);
      const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") names.push_back(Utf8Text(fs::path(name)));
      if (entry->NextEntryOffset == 0) break;
      offset += entry->NextEntryOffset;
    }
  }
}

ErrorOr<EntryIdentity> OpenFolder::Identity(const std::string& name) const {
  const Opened opened = OpenRelative(Raw(*this), name, FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_OPEN_REPARSE_POINT);
  if (IsMissing(opened.status)) return EntryIdentity{};
  if (opened.status < 0) return FailedStatus("stat", opened.status);
  EntryIdentity identity = TRY(IdentityOfHandle(HANDLE(opened.handle.Get())));
  if (!IsBelow(HANDLE(opened.handle.Get()), Raw(*this), Wide(name))) identity.kind = EntryKind::Reparse;
  return identity;
}

ErrorOr<std::string> OpenFolder::ReadBytes(const std::string& name, std::size_t cap) const {
  SystemHandle opened = TRY(OpenEntry(*this, name, FILE_READ_DATA, FILE_NON_DIRECTORY_FILE));
  // The C runtime's descriptor owns the handle from here on.
  const FileDescriptor in(_open_osfhandle(opened.Get(), _O_RDONLY | _O_BINARY));
  if (!in.IsOpen()) return Failed("open", ERROR_TOO_MANY_OPEN_FILES);
  static_cast<void>(opened.Release());
  return ReadAll(in.Get(), cap);
}

// Opened for removal and shared with no one: any program that has it open for reading, writing or
// removal stands in the way.
ErrorOr<bool> OpenFolder::IsOpenElsewhere(const std::string& name) const {
  const Opened opened = OpenRelative(Raw(*this), name, DELETE, FILE_OPEN, FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, 0);
  if (opened.status == NTSTATUS(0xC0000043L)) return true;  // STATUS_SHARING_VIOLATION
  if (IsMissing(opened.status)) return false;
  if (opened.status < 0) return FailedStatus("open", opened.status);
  return false;
}

ErrorOr<SystemHandle> OpenFolder::CreateNewFile(const std::string& name) const {
  PassMutatingCall("create");
  Opened created = OpenRelative(Raw(*this), name, FILE_GENERIC_WRITE, FILE_CREATE, FILE_NON_DIRECTORY_FILE, 0,
                                FILE_ATTRIBUTE_NORMAL);
  if (created.status < 0) return FailedStatus("open", created.status);
  return std::move(created.handle);
}

// A new folder takes the access rules of the folder it is in: a user's own folders are private.
ErrorOr<void> OpenFolder::MakeFolder(const std::string& name, bool) const {
  PassMutatingCall("mkdir");
  const Opened made = OpenRelative(Raw(*this), name, FILE_LIST_DIRECTORY, FILE_CREATE, FILE_DIRECTORY_FILE);
  if (made.status < 0) return FailedStatus("mkdir", made.status);
  return {};
}

ErrorOr<void> OpenFolder::KeepMode(const std::string& name, const EntryIdentity& replaced) const {
  const DWORD kept = replaced.mode & kKeptAttributes;
  if (kept == 0) return {};
  const SystemHandle entry = TRY(OpenEntry(*this, name, FILE_WRITE_ATTRIBUTES));
  return SetAttributes(HANDLE(entry.Get()), kept);
}

ErrorOr<void> OpenFolder::RemoveEmptyFolder(const std::string& name) const {
  const SystemHandle entry = TRY(OpenEntry(*this, name, DELETE | FILE_READ_ATTRIBUTES));
  const EntryIdentity identity = TRY(IdentityOfHandle(HANDLE(entry.Get())));
  if (identity.kind != EntryKind::Folder) return Failed("rmdir", ERROR_DIRECTORY);
  // A folder that holds anything refuses its removal (STATUS_DIRECTORY_NOT_EMPTY).
  return DeleteOnClose(HANDLE(entry.Get()), "rmdir");
}

ErrorOr<void> OpenFolder::Remove(const std::string& name) const {
  const SystemHandle entry = TRY(OpenEntry(*this, name, DELETE | FILE_WRITE_ATTRIBUTES));
  const EntryIdentity identity = TRY(IdentityOfHandle(HANDLE(entry.Get())));
  // A read-only file cannot be removed until it is not.
  if (identity.mode & FILE_ATTRIBUTE_READONLY) {
    TRY(SetAttributes(HANDLE(entry.Get()), identity.mode & ~DWORD(FILE_ATTRIBUTE_READONLY)));
  }
  return DeleteOnClose(HANDLE(entry.Get()), "unlink");
}

ErrorOr<void> OpenFolder::Flush() const { return FlushToDisk(m_handle); }

ErrorOr<std::optional<SystemHandle>> OpenFolder::Lock(bool wait) const {
  if (wait) Sleep(kLockRetryMilliseconds);
  PassMutatingCall("lock");
  Opened lock = OpenRelative(Raw(*this), std::string(kLockFileName), GENERIC_READ | GENERIC_WRITE | DELETE,
                             FILE_OPEN_IF, FILE_NON_DIRECTORY_FILE | FILE_DELETE_ON_CLOSE, 0, FILE_ATTRIBUTE_HIDDEN);
  if (lock.status >= 0) return std::optional<SystemHandle>(std::move(lock.handle));
  const DWORD error = RtlNtStatusToDosError(lock.status);
  // A lock file that its holder just closed can still be on its way out: access is denied to it
  // until it is gone.
  const bool leaving = lock.status == NTSTATUS(0xC0000056L) || (wait && error == ERROR_ACCESS_DENIED);  // delete pending
  if (error == ERROR_SHARING_VIOLATION || leaving) return std::optional<SystemHandle>();
  return Failed("lock", error);
}

bool OpenFolder::LockIsHeld() const {
  // Only an open for the data meets the holder's sharing; one for the attributes alone would not.
  const Opened probe =
      OpenRelative(Raw(*this), std::string(kLockFileName), GENERIC_READ, FILE_OPEN, FILE_NON_DIRECTORY_FILE);
  return probe.status == NTSTATUS(0xC0000043L);  // sharing violation
}

ErrorOr<void> MoveWithoutReplacing(const OpenFolder& from, const std::string& fromName, const OpenFolder& to,
                                   const std::string& toName) {
  const SystemHandle entry = TRY(OpenEntry(from, fromName, DELETE));
  return Rename(HANDLE(entry.Get()), to, toName, false);
}

ErrorOr<void> MoveReplacing(const OpenFolder& from, const std::string& fromName, const OpenFolder& to,
                            const std::string& toName) {
  const SystemHandle entry = TRY(OpenEntry(from, fromName, DELETE));
  // A read-only file is replaced only once it is not, and is made read-only again if the move fails.
  const EntryIdentity old = TRY(to.Identity(toName));
  const bool readOnly = old.kind == EntryKind::File && (old.mode & FILE_ATTRIBUTE_READONLY);
  const auto setAttributes = [&](DWORD attributes) -> ErrorOr<void> {
    const SystemHandle replaced = TRY(OpenEntry(to, toName, FILE_WRITE_ATTRIBUTES));
    return SetAttributes(HANDLE(replaced.Get()), attributes);
  };
  if (readOnly) TRY(setAttributes(old.mode & ~DWORD(FILE_ATTRIBUTE_READONLY)));
  const ErrorOr<void> moved = Rename(HANDLE(entry.Get()), to, toName, true);
  if (!moved && readOnly) static_cast<void>(setAttributes(old.mode));
  return moved;
}

ErrorOr<void> Exchange(const OpenFolder& one, const std::string& oneName, const OpenFolder& other,
                       const std::string& otherName, const OpenFolder& spare, const std::string& spareName) {
  return ExchangeThroughSpare(one, oneName, other, otherName, spare, spareName);
}
