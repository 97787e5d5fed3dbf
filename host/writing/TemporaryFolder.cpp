// Folders made for a while under random names, and removed afterwards through the folder they were
// made in.
#include "host/writing/TemporaryFolder.h"

#include <system_error>

#include "host/base/Utf8Path.h"
#include "host/writing/StagingNames.h"

namespace {

// Makes a folder under a random name and removes it as a tree when its object goes. The
// constructor opens the parent folder and keeps it open, so that making the folder and the
// destructor's RemoveTree both work through it. A non-empty m_path is the sign that there is
// something to remove: a constructor that fails leaves it empty and sets m_strError instead.
constexpr std::string_view kPlaceholder = "XXXXXX";
constexpr int kAttempts = 100;

}  // namespace

void RemoveTree(const OpenFolder& folder, const std::string& name, const std::string& lastName) {
  const ErrorOr<EntryIdentity> entry = folder.Identity(name);
  if (!entry || !entry.Value().Exists() || entry.Value().kind == EntryKind::Reparse) return;
  if (entry.Value().kind == EntryKind::Folder) {
    const ErrorOr<OpenFolder> below = folder.OpenBelow(name);
    if (!below) return;
    const ErrorOr<std::vector<std::string>> names = below.Value().List();
    if (!names) return;
    for (const std::string& inside : names.Value()) {
      // lastName is not handed down, so it is special only directly inside the first folder; the
      // same name deeper down is removed in its turn.
      if (inside != lastName) RemoveTree(below.Value(), inside);
    }
    if (!lastName.empty()) {
      // A file removed while another program holds it open stays listed until it is closed.
      const ErrorOr<std::vector<std::string>> left = below.Value().List();
      // Anything left besides lastName ends the removal here, with lastName and the folder itself
      // untouched.
      if (!left || (!left.Value().empty() && left.Value() != std::vector<std::string>{lastName})) return;
      RemoveTree(below.Value(), lastName);
    }
  }
  static_cast<void>(folder.Remove(name));
}

TemporaryFolder::TemporaryFolder(const std::filesystem::path& pattern, std::string lastName)
    : m_strLastName(std::move(lastName)) {
  const std::string text = Utf8Text(pattern.filename());
  if (!text.ends_with(kPlaceholder)) {
    m_strError = "the name " + text + " does not end in " + std::string(kPlaceholder);
    return;
  }
  ErrorOr<OpenFolder> parent = OpenFolder::Open(FolderOf(pattern), true);
  if (!parent) {
    m_strError = parent.Error().SystemReason();
    return;
  }
  m_parent.emplace(std::move(parent).ReleaseValue());
  const std::string stem = text.substr(0, text.size() - kPlaceholder.size());
  for (int attempt = 0;; ++attempt) {
    std::string name = stem + RandomLetters(kPlaceholder.size());
    const ErrorOr<void> made = m_parent->MakeFolder(name, true);
    if (made) {
      m_strName = std::move(name);
      m_path = pattern.parent_path() / Utf8Path(m_strName);
      return;
    }
    // Only a name already taken is worth another try. Attempts count from 0, so the 101st
    // collision gives up.
    if (made.Error().systemError != std::errc::file_exists || attempt == kAttempts) {
      m_strError = made.Error().SystemReason();
      return;
    }
  }
}

TemporaryFolder::~TemporaryFolder() {
  if (!m_path.empty()) RemoveTree(*m_parent, m_strName, m_strLastName);
}
