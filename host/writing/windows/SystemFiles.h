// The writer's calls of the system on Windows: paths as UTF-8 text, the system's errors as the
// C runtime's errno values, what stands at a path without following a link, removing a tree
// without following one, and the lock file of a folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The path as UTF-8 text, for messages and markers.
std::string Utf8Of(const std::filesystem::path& path);
std::string Utf8OfWide(std::wstring_view text);
// A path from UTF-8 text.
std::filesystem::path PathOf(const std::string& text);

// The errno value for a system error (EIO for one without an equivalent).
int ErrnoOf(DWORD error);
// What a system error means: the C runtime's text for its errno value, as on Linux, or the
// system's own text where there is none.
std::string ReasonOf(DWORD error);

// A handle closed when destroyed.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : m_handle(handle) {}
  ~OwnedHandle();
  OwnedHandle(OwnedHandle&& other) noexcept;
  OwnedHandle& operator=(OwnedHandle&& other) noexcept;

  HANDLE Get() const { return m_handle; }
  bool IsOpen() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// What stands at a path, opened without following a link at its end.
struct EntryAtPath {
  bool exists = false;
  DWORD error = 0;  // why it could not be opened, when it exists but cannot be
  DWORD attributes = 0;
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  std::uint64_t written = 0;  // the last write's time
  std::wstring finalPath;     // where the system took the path to, every link resolved

  bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool IsLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
  // The same file, unchanged: the same identity, size and last write.
  bool SameAs(const EntryAtPath& other) const {
    return volume == other.volume && index == other.index && size == other.size && written == other.written;
  }
};
EntryAtPath EntryAt(const std::filesystem::path& path);

// The path the system resolves `path` to, every link followed; empty when it cannot be opened.
std::wstring FinalPathOf(const std::filesystem::path& path);
// The final path of `name` in the folder whose final path is `folder`.
std::wstring FinalPathBelow(const std::wstring& folder, const std::wstring& name);
// Whether two final paths name the same place (the file system ignores case).
bool SameFinalPath(const std::wstring& one, const std::wstring& other);

// Removes `path` and everything under it, read-only files too. A link is neither followed nor
// removed (where links are the host system's own, removing one removes what it leads to): it
// stays, and so do the folders above it. False when something stays.
bool RemoveTree(const std::filesystem::path& path);

// The lock of a folder: the file .tidewell-lock in it, made and held open with no sharing and
// removed when closed, so a run that ends in any way leaves none behind. Another run's attempt
// to take it meets a sharing violation while one holds it.
constexpr const wchar_t* kLockFileName = L".tidewell-lock";
// The open lock file, or an invalid handle with `error` set (ERROR_SHARING_VIOLATION: held).
HANDLE TryLockFolder(const std::filesystem::path& folder, DWORD& error);
// Whether a run holds the lock of `folder` now.
bool FolderLockIsHeld(const std::filesystem::path& folder);
