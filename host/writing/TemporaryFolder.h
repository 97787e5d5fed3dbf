// A folder made for a while: created from a pattern ending in XXXXXX, only its user may enter it,
// and it is removed with everything in it when destroyed, unless released. No link in it is
// followed: a link is removed as itself where the system can (Unix), and left where it cannot.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/base/OpenFolder.h"

// Removes `name` in `folder` and everything under it, as far as it can; a Windows link stays, and
// so do the folders above it. `lastName` in it goes once it is the only entry left.
void RemoveTree(const OpenFolder& folder, const std::string& name, const std::string& lastName = {});

class TemporaryFolder {
 public:
  // `lastName`: an entry removed only once nothing else is left, so that a folder that cannot be
  // removed whole (a file in it held open elsewhere) keeps it.
  explicit TemporaryFolder(const std::filesystem::path& pattern, std::string lastName = {});
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // The folder; empty when it could not be created (Error says why).
  const std::filesystem::path& Path() const { return m_path; }
  const std::string& Error() const { return m_strError; }
  // Keeps the folder: it has been moved or is wanted after all.
  void Release() { m_path.clear(); }

 private:
  std::optional<OpenFolder> m_parent;  // the folder it was made in
  std::string m_strName;
  std::string m_strLastName;
  std::filesystem::path m_path;
  std::string m_strError;
};
