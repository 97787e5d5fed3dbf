// Folders made for a while and removed afterwards, links in them never followed.
#include "host/writing/TemporaryFolder.h"

#include "host/writing/StagingNames.h"
#include "host/writing/windows/SystemFiles.h"

namespace {

// Creates a folder under a random name for the object's lifetime and removes its tree on
// destruction. The pattern must end in the placeholder, whose letters are replaced anew on each
// attempt. On failure m_path is not assigned, m_strError holds the reason, and the destructor
// removes nothing.
constexpr std::string_view kPlaceholder = "XXXXXX";
constexpr int kAttempts = 100;

}  // namespace

TemporaryFolder::TemporaryFolder(const std::filesystem::path& pattern) {
  const std::string text = Utf8Of(pattern);
  if (!text.ends_with(kPlaceholder)) {
    m_strError = ReasonOf(ERROR_INVALID_NAME);
    return;
  }
  const std::string stem = text.substr(0, text.size() - kPlaceholder.size());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::filesystem::path path = PathOf(stem + RandomLetters(kPlaceholder.size()));
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      m_path = path;
      return;
    }
    // Only a name collision is worth another attempt; other errors end the loop.
    if (const DWORD error = GetLastError(); error != ERROR_ALREADY_EXISTS) {
      m_strError = ReasonOf(error);
      return;
    }
  }
  m_strError = ReasonOf(ERROR_ALREADY_EXISTS);
}

TemporaryFolder::~TemporaryFolder() {
  if (!m_path.empty()) RemoveTree(m_path);
}
