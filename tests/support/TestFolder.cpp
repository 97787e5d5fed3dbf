// The tests' folders, files and links on Unix.
#include "tests/support/TestFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace test_support {

TestFolder::TestFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp makes the folder and writes its unique part over the X characters in place. If it
  // fails, the path stays empty and the destructor has nothing to remove.
  if (mkdtemp(pattern.data()) != nullptr) m_path = fs::canonical(pattern);
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  // The error code form keeps a failed removal from throwing out of the destructor.
  if (!m_path.empty()) fs::remove_all(m_path, ignored);
}

std::vector<std::string> Tree(const fs::path& root) {
  std::vector<std::string> entries;
  std::error_code error;
  // An error ends the walk and keeps the names found so far, so a missing root gives an empty
  // list.
  for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end; entry.increment(error)) {
    entries.push_back(entry->path().lexically_relative(root).generic_string());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool MakeLink(const fs::path& target, const fs::path& link) {
  std::error_code error;
  fs::create_symlink(target, link, error);
  return !error;
}

std::string Shown(const fs::path& path) { return path.string(); }

fs::path DevicePath() { return "/dev/null"; }

fs::path UnwritableFolder() { return "/proc"; }

bool LinksAreReplaced() { return true; }

}  // namespace test_support
