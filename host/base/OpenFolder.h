// The thin system layer under the writer: every call it makes of the file system, each relative
// to an open folder so that what was checked is what is changed, with one Unix implementation
// (OpenFolder.cpp) and one Windows implementation (windows/OpenFolder.cpp) that hold no
// decisions. A failure carries the system's code (Failure::systemError). Every call that changes
// the file system for the writer is made here, and only here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"
#include "host/base/SystemHandle.h"

enum class EntryKind {
  Missing,
  File,
  Folder,
  Link,     // a Unix symbolic link: moved, replaced and removed as itself
  Reparse,  // a Windows link or junction: the system may follow it when it is moved or removed
  Device,
  Fifo,
  Pipe,     // a Windows named pipe
  Socket,
  Other,
};

// What stands at a name, as a check sees it and a later check compares.
struct EntryIdentity {
  EntryKind kind = EntryKind::Missing;
  std::uint32_t mode = 0;     // the permission bits (Unix) or the attributes (Windows)
  std::uint32_t group = 0;    // the owning group (Unix)
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // the last write, in the system's units
  std::uint64_t device = 0;   // the device, or the volume's serial number
  std::uint64_t inode = 0;    // the inode, or the file's index on its volume

  bool Exists() const { return kind != EntryKind::Missing; }
  bool IsLink() const { return kind == EntryKind::Link || kind == EntryKind::Reparse; }
  // The same file, unchanged since: the same kind, identity, size and last write.
  bool SameFile(const EntryIdentity& other) const {
    return kind == other.kind && device == other.device && inode == other.inode && size == other.size &&
           modified == other.modified;
  }
};

// The identity of what stands at `path`; a link at its end is followed only with `followLink`.
// Kind Missing where nothing is.
ErrorOr<EntryIdentity> IdentityAt(const std::filesystem::path& path, bool followLink = false);
// Where the link at `path` leads: its text, relative to the link's folder (Unix), or the final
// place the system takes it to (Windows).
ErrorOr<std::filesystem::path> LinkTarget(const std::filesystem::path& path);
// Whether this process may add entries to the folder at `path`.
ErrorOr<void> CheckCanAddEntries(const std::filesystem::path& folder);

// A name's length as the system counts it against kLongestName, and the unit it counts in, for
// messages: bytes (Unix), UTF-16 units, "characters" (Windows).
inline constexpr std::size_t kLongestName = 255;
std::size_t NameLength(std::string_view name);
const char* NameLengthUnit();
// Why the system would not keep `name` as given to it for a file or a folder (Windows drops a dot
// or a space at its end and opens a device for a device's name), or nothing where it keeps it.
std::optional<std::string> NameTheSystemChanges(std::string_view name);
// What the system calls what a replacing file keeps of the file it replaces: "mode", "attributes".
const char* KeptModeName();

// Whether `name` is the entry that a folder's lock makes inside it (Windows' lock file), which
// counts for nothing in a listing.
bool IsLockEntryName(std::string_view name);

class OpenFolder {
 public:
  // The folder at `path`; a link at its end is followed only with `followLink`.
  static ErrorOr<OpenFolder> Open(const std::filesystem::path& path, bool followLink = false);

  // The folder `name` in this one, never reached through a link.
  ErrorOr<OpenFolder> OpenBelow(const std::string& name) const;
  // The names of its entries, without "." and "..".
  ErrorOr<std::vector<std::string>> List() const;
  // What stands at `name`, a link not followed; kind Missing where nothing is.
  ErrorOr<EntryIdentity> Identity(const std::string& name) const;
  // The bytes of the file `name`, not through a link; more than `cap` fails (EFBIG).
  ErrorOr<std::string> ReadBytes(const std::string& name, std::size_t cap) const;

  // Whether another program holds the file `name` open, so that it cannot be replaced or
  // removed whole (Windows); never on Unix, where an open file is replaced as any other.
  ErrorOr<bool> IsOpenElsewhere(const std::string& name) const;

  // A new file `name`, open for writing; fails (file_exists) when anything stands there.
  ErrorOr<SystemHandle> CreateNewFile(const std::string& name) const;
  // A new folder `name`; with `privateToUser`, one only this user may enter (Unix: mode 0700;
  // a Windows folder takes the access rules of the one it is in, a user's own in the user's
  // folders).
  ErrorOr<void> MakeFolder(const std::string& name, bool privateToUser = false) const;
  // Gives the entry `name` what a replacing file keeps of `replaced`: its group where this user
  // may give it, and its mode; or its attributes.
  ErrorOr<void> KeepMode(const std::string& name, const EntryIdentity& replaced) const;
  // Removes the file, the link or the empty folder `name` (a read-only one too); never what a
  // link leads to: a Windows link is refused.
  ErrorOr<void> Remove(const std::string& name) const;
  // Removes the folder `name` only while it is empty (a link or a file is never removed); fails
  // (directory_not_empty) where it holds anything.
  ErrorOr<void> RemoveEmptyFolder(const std::string& name) const;
  // Flushes its entries to the disk.
  ErrorOr<void> Flush() const;

  // The lock of this folder, which the handle returned holds until it is closed: empty where
  // another run holds it. With `wait`, first waits a while for the holder: until it ends or a
  // signal interrupts (Unix), or for a short time (Windows); the caller checks for a cancel and
  // asks again.
  ErrorOr<std::optional<SystemHandle>> Lock(bool wait) const;
  // Whether a run holds this folder's lock now.
  bool LockIsHeld() const;

  const SystemHandle& Handle() const { return m_handle; }

 private:
  explicit OpenFolder(SystemHandle handle) : m_handle(std::move(handle)) {}

  SystemHandle m_handle;
};

// Moves the entry `fromName` of `from` to `toName` in `to` (on the same file system), replacing
// nothing: fails (file_exists or directory_not_empty) when anything stands there. A Windows link
// is not moved.
ErrorOr<void> MoveWithoutReplacing(const OpenFolder& from, const std::string& fromName, const OpenFolder& to,
                                   const std::string& toName);
// Moves `fromName` to `toName`, replacing the file there (a read-only one too).
ErrorOr<void> MoveReplacing(const OpenFolder& from, const std::string& fromName, const OpenFolder& to,
                            const std::string& toName);
// Swaps two entries: `oneName` of `one` takes the place of `otherName` of `other` and the other
// way round. Where the system has no such call (Windows) it is ExchangeThroughSpare.
ErrorOr<void> Exchange(const OpenFolder& one, const std::string& oneName, const OpenFolder& other,
                       const std::string& otherName, const OpenFolder& spare, const std::string& spareName);
// An exchange in three moves that replace nothing: `oneName` to `spareName` in `spare` (which
// must be free), `otherName` to `oneName`, `spareName` to `otherName`; when one fails it moves
// back what it moved. A crash between them leaves the entry of `oneName` at the spare and one of
// the two places free.
ErrorOr<void> ExchangeThroughSpare(const OpenFolder& one, const std::string& oneName, const OpenFolder& other,
                                   const std::string& otherName, const OpenFolder& spare,
                                   const std::string& spareName);
// Puts back the entries of an ExchangeThroughSpare that a crash cut short (the spare is taken,
// one of the two places is free), each as itself: as it stood before the exchange, or, for an
// exchange the other way round, after it. A swap in one call is never cut short, so this state
// is the same on every system and one recovery serves all.
ErrorOr<void> UndoCutShortExchange(const OpenFolder& one, const std::string& oneName, const OpenFolder& other,
                                   const std::string& otherName, const OpenFolder& spare,
                                   const std::string& spareName);
