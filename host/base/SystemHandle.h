// A handle of the system's, closed when destroyed: a file descriptor on Unix, a HANDLE on
// Windows (its value held as a number, so this header is the same for both). The one loop that
// writes to a file, and flushing one to the disk.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "host/base/Failure.h"

class SystemHandle {
 public:
  static constexpr std::intptr_t kNone = -1;

  SystemHandle() = default;
  explicit SystemHandle(std::intptr_t value) : m_value(value) {}
  ~SystemHandle() { Close(); }
  SystemHandle(SystemHandle&& other) noexcept : m_value(std::exchange(other.m_value, kNone)) {}
  SystemHandle& operator=(SystemHandle&& other) noexcept {
    std::swap(m_value, other.m_value);
    return *this;
  }

  std::intptr_t Get() const { return m_value; }
  bool IsOpen() const { return m_value != kNone; }
  // Closes it now.
  void Close();
  // Gives the handle up to whoever takes the value.
  [[nodiscard]] std::intptr_t Release() { return std::exchange(m_value, kNone); }

 private:
  std::intptr_t m_value = kNone;
};

// Writes all of `bytes` to the file `handle` (a descriptor or a HANDLE's value), again after a
// short write or an interrupted one: the one write loop. Fails with the system's code (the
// message is "write"; callers say what was written).
ErrorOr<void> WriteAllTo(std::intptr_t handle, std::string_view bytes);
inline ErrorOr<void> WriteAll(const SystemHandle& file, std::string_view bytes) { return WriteAllTo(file.Get(), bytes); }
// Flushes the file or folder `handle` to the disk, for a file that replaces another or a folder
// whose entries were replaced; what cannot be flushed (a pipe, a console, a file system that
// cannot) is no failure.
ErrorOr<void> FlushToDiskOf(std::intptr_t handle);
inline ErrorOr<void> FlushToDisk(const SystemHandle& file) { return FlushToDiskOf(file.Get()); }
// Flushes the whole file system that `handle` is on to the disk (Linux: syncfs); false where the
// system has no such call (Windows), and the caller flushes each handle itself.
ErrorOr<bool> FlushFileSystemOf(std::intptr_t handle);
