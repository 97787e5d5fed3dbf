// Folders made for a while and removed afterwards.
#include "host/writing/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Makes the folder with mkdtemp, which fills in the pattern's XXXXXX within `name`; on failure the
// path stays empty, and the destructor then removes nothing.
TemporaryFolder::TemporaryFolder(const std::filesystem::path& pattern) {
  std::string name = pattern.string();
  if (mkdtemp(name.data()) == nullptr) {
    m_strError = std::strerror(errno);
    return;
  }
  m_path = name;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}
