// Paths, errors, entries and trees through the system's wide calls.
#include "host/writing/windows/SystemFiles.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "host/base/SystemError.h"
#include "host/base/windows/WindowsError.h"

namespace fs = std::filesystem;

// Wraps the wide Windows calls through which entries on disk are named, identified, compared,
// locked and deleted. EntryAt collects an entry's attributes, identity, size, time and final path
// without following a link, and puts a failure into its result instead of throwing. RemoveTree
// builds on it: it resolves the parent's final path, then requires each entry's final path to lie
// directly below its folder's. The two lock functions meet on one file name and rely on the
// holder's handle sharing nothing.
std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string Utf8OfWide(std::wstring_view text) {
  // WideCharToMultiByte fails when given a length of zero, so empty text is answered here.
  if (text.empty()) return {};
  // The first call only measures. With an explicit length no terminator is counted, so the size is
  // exactly the bytes needed: L"é" gives 2.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

fs::path PathOf(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CURRENT_DIRECTORY: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_INVALID_NAME: return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_BROKEN_PIPE: return EPIPE;
    // EIO doubles as "no closer match", which ReasonOf relies on.
    default: return EIO;
  }
}

std::string ReasonOf(DWORD error) {
  const int mapped = ErrnoOf(error);
  // A mapped error reads as its errno does, so ERROR_SHARING_VIOLATION gives the text of EACCES;
  // the rest keep the system's own text.
  return mapped != EIO ? std::strerror(mapped) : SystemText(WindowsError(error));
}

OwnedHandle::~OwnedHandle() {
  if (IsOpen()) CloseHandle(m_handle);
}

OwnedHandle::OwnedHandle(OwnedHandle&& other) noexcept
    : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}

OwnedHandle& OwnedHandle::operator=(OwnedHandle&& other) noexcept {
  // The old handle goes to `other` and is closed when that is destroyed; for a temporary, as in
  // `out = OwnedHandle()`, that is at the end of the statement.
  std::swap(m_handle, other.m_handle);
  return *this;
}

namespace {

OwnedHandle OpenWithoutFollowing(const fs::path& path) {
  // Backup semantics are what let CreateFileW open a folder; the reparse flag opens a link itself
  // rather than its target.
  return OwnedHandle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

std::wstring FinalPathOfHandle(HANDLE handle) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    // On a short buffer the call returns the size needed, terminator included; on success the
    // length excludes it. The loop asks again because the path can grow between calls.
    buffer.resize(length + 1);
  }
}

// Widened before the shift, since shifting 32 bits by 32 is undefined. High 1 and low 5 give
// 4294967301.
std::uint64_t Joined(DWORD high, DWORD low) { return (std::uint64_t(high) << 32) | low; }

}  // namespace

EntryAtPath EntryAt(const fs::path& path) {
  EntryAtPath entry;
  // The name's own attributes: a link to a folder shows as one here, even where the handle's
  // information is its target's.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Only these two errors mean that nothing is there. Any other sets `exists` along with the
    // error, so that an unreadable entry is not taken for a free name.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return entry;
    entry.exists = true;
    entry.error = error;
    return entry;
  }
  entry.exists = true;
  const OwnedHandle handle = OpenWithoutFollowing(path);
  BY_HANDLE_FILE_INFORMATION information{};
  if (!handle.IsOpen() || !GetFileInformationByHandle(handle.Get(), &information)) {
    entry.error = GetLastError();
    entry.attributes = attributes;
    return entry;
  }
  // Flags from either view are kept, so a link seen by just one of the calls still shows.
  entry.attributes = attributes | information.dwFileAttributes;
  entry.volume = information.dwVolumeSerialNumber;
  entry.index = Joined(information.nFileIndexHigh, information.nFileIndexLow);
  entry.size = Joined(information.nFileSizeHigh, information.nFileSizeLow);
  entry.written = Joined(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime);
  entry.finalPath = FinalPathOfHandle(handle.Get());
  return entry;
}

// Unlike OpenWithoutFollowing, this goes through links to the target; the result is empty when the
// path cannot be opened.
std::wstring FinalPathOf(const fs::path& path) {
  const OwnedHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return handle.IsOpen() ? FinalPathOfHandle(handle.Get()) : std::wstring();
}

std::wstring FinalPathBelow(const std::wstring& folder, const std::wstring& name) {
  return folder.ends_with(L'\\') ? folder + name : folder + L"\\" + name;
}

bool SameFinalPath(const std::wstring& one, const std::wstring& other) {
  // Ignores case, independent of locale. An empty first path matches nothing, so a failed lookup
  // never passes as equal.
  return !one.empty() && CompareStringOrdinal(one.data(), int(one.size()), other.data(), int(other.size()), TRUE) ==
                             CSTR_EQUAL;
}

namespace {

// `path` when the system takes it to no other place than `final` and the name: no link.
bool RemoveTreeAt(const fs::path& path, const std::wstring& final) {
  const EntryAtPath entry = EntryAt(path);
  if (!entry.exists) return true;
  // Where links are the host system's own, deleting one deletes what it leads to: a link stays.
  if (entry.error != 0 || entry.IsLink() || !SameFinalPath(entry.finalPath, final)) return false;
  // Windows refuses to delete a read-only entry.
  if (entry.attributes & FILE_ATTRIBUTE_READONLY) {
    SetFileAttributesW(path.c_str(), entry.attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  if (!entry.IsFolder()) return DeleteFileW(path.c_str()) != 0;
  bool removed = true;
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW((path / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring_view name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      // The recursive call stands before `&& removed`, so one failure does not keep the remaining
      // entries from being tried.
      removed = RemoveTreeAt(path / found.cFileName, FinalPathBelow(entry.finalPath, found.cFileName)) && removed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  // Succeeds only on an empty folder, so anything left below also keeps the folders above it.
  return RemoveDirectoryW(path.c_str()) != 0 && removed;
}

}  // namespace

bool RemoveTree(const fs::path& path) {
  const EntryAtPath entry = EntryAt(path);
  if (!entry.exists) return true;
  // The tree's own folder may be reached through links; none below it is followed.
  const std::wstring parent = FinalPathOf(path.parent_path().empty() ? fs::path(L".") : path.parent_path());
  return !parent.empty() && RemoveTreeAt(path, FinalPathBelow(parent, path.filename().wstring()));
}

HANDLE TryLockFolder(const fs::path& folder, DWORD& error) {
  // Sharing nothing makes the open file the lock. Delete-on-close, which needs DELETE access,
  // removes it even when the process dies, so no stale lock stays behind.
  const HANDLE file = CreateFileW((folder / kLockFileName).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  // OPEN_ALWAYS sets ERROR_ALREADY_EXISTS even on success, so the last error counts only when the
  // open failed.
  error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  return file;
}

bool FolderLockIsHeld(const fs::path& folder) {
  // Only an open for the data meets the holder's sharing; one for the attributes alone would not.
  const OwnedHandle file(CreateFileW((folder / kLockFileName).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     0, nullptr));
  // A missing lock file also fails to open, but with another error, and means not held.
  return !file.IsOpen() && GetLastError() == ERROR_SHARING_VIOLATION;
}
