// A file written beside the project (such as --save-answers): its bytes go into a temporary
// file in the same folder at once, and replace the file only when committed, so a failure
// leaves the old file whole and a cancelled run leaves nothing. The temporary file is named
// .NAME.tidewell-XXXXXX, so a run that was killed leaves something the next run recognises.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"
#include "host/base/OpenFolder.h"

class PendingFile {
 public:
  // Where a file named `path` is written: `path`, or the file a link there leads to. Fails
  // (usage error) when that is a folder, a device, a fifo, a pipe or a socket.
  static ErrorOr<std::filesystem::path> Target(const std::filesystem::path& path);
  // Temporary files of killed runs that wrote `target` (a Target).
  static std::vector<std::filesystem::path> Leftovers(const std::filesystem::path& target);

  // Writes the temporary file for `target` (a Target). Throws HostError (generation failed)
  // when it cannot be written. A file that replaces another keeps the other's mode (its
  // attributes on Windows) and is flushed to the disk.
  PendingFile(std::filesystem::path target, std::string_view bytes);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // The temporary file's name in its folder, until committed.
  const std::string& TemporaryName() const { return m_strTemporary; }
  std::filesystem::path Folder() const;
  // Puts the file in place (and flushes its folder when it replaced a file). Throws HostError:
  // input refused when a folder, a fifo or the like took the file's place since, else
  // generation failed.
  void Commit();

 private:
  std::filesystem::path m_path;
  std::optional<OpenFolder> m_folder;
  std::string m_strName;       // the file's name in its folder
  std::string m_strTemporary;  // empty once committed
  bool m_bReplaces = false;
};
