// A file written beside the project (such as --save-answers): its bytes go into a temporary
// file in the same folder at once, and replace the file only when committed, so a failure
// leaves the old file whole and a cancelled run leaves nothing. The temporary file is named
// .NAME.tidewell-XXXXXX, so a run that was killed leaves something the next run recognises.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"

class PendingFile {
 public:
  // Where a file named `path` is written: `path`, or the file a symbolic link there leads to.
  // Fails (usage error) when that is a folder, a device, a fifo or a socket.
  static ErrorOr<std::filesystem::path> Target(const std::filesystem::path& path);
  // Temporary files of killed runs that wrote `target` (a Target).
  static std::vector<std::filesystem::path> Leftovers(const std::filesystem::path& target);

  // Writes the temporary file for `target` (a Target). Throws HostError (generation failed)
  // when it cannot be written. A file that replaces another keeps the other's mode and is
  // flushed to the disk.
  PendingFile(std::filesystem::path target, std::string_view bytes);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // The temporary file's name in its folder, until committed.
  std::string TemporaryName() const { return m_temporary.filename().string(); }
  std::filesystem::path Folder() const;
  // Puts the file in place (and flushes its folder when it replaced a file). Throws HostError
  // (generation failed).
  void Commit();

 private:
  std::filesystem::path m_path;
  std::filesystem::path m_temporary;  // empty once committed
  bool m_bReplaces = false;
};
