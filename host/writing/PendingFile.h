// A file written beside the project (such as --save-answers): its bytes go into a temporary
// file in the same folder at once, and replace the file only when committed, so a failure
// leaves the old file whole and a cancelled run leaves nothing.
#pragma once

#include <filesystem>
#include <string_view>

class PendingFile {
 public:
  // Throws HostError (generation failed) when the temporary file cannot be written.
  PendingFile(std::filesystem::path path, std::string_view bytes);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Puts the file in place. Throws HostError (generation failed).
  void Commit();

 private:
  std::filesystem::path m_path;
  std::filesystem::path m_temporary;  // empty once committed
};
