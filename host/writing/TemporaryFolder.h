// A folder made for a while: created from a pattern ending in XXXXXX, removed with everything
// in it when destroyed, unless released.
#pragma once

#include <filesystem>
#include <string>

class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::filesystem::path& pattern);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // The folder; empty when it could not be created (Error says why).
  const std::filesystem::path& Path() const { return m_path; }
  const std::string& Error() const { return m_strError; }
  // Keeps the folder: it has been moved or is wanted after all.
  void Release() { m_path.clear(); }

 private:
  std::filesystem::path m_path;
  std::string m_strError;
};
