// Calling the merge part through its C interface.
#include "host/writing/Merger.h"

#include "host/base/HostError.h"

namespace {

TidewellBuffer BufferOf(const std::string& text) { return {text.data(), text.size()}; }

}  // namespace

Merger::Merger()
    : m_part(LoadedPart::Load(Part::Merge).ValueOrThrow()), m_functions(m_part.Get<TidewellMergePart>()) {}

std::string Merger::Take(int status, char* text, std::size_t size, const std::string& what) const {
  std::string taken = text != nullptr ? std::string(text, size) : std::string();
  m_functions.free(text);
  if (status == kTidewellFailed) throw HostError(ExitStatus::GenerationFailed, what + ": " + taken);
  return taken;
}

Merger::Merged Merger::MergeFile(const std::string& path, const std::string& base, const std::string& yours,
                                 const std::string& theirs) const {
  char* text = nullptr;
  std::size_t size = 0;
  const int status = m_functions.mergeFile(
      BufferOf(base), BufferOf(yours), BufferOf(theirs), path.c_str(), &text, &size);
  Merged merged;
  merged.bytes = Take(status, text, size, "merging " + path);
  merged.conflicts = status == kTidewellConflicts;
  return merged;
}

std::string Merger::Diff(const std::string& path, const std::optional<std::string>& before,
                         const std::optional<std::string>& after) const {
  static const std::string kNothing;
  char* text = nullptr;
  std::size_t size = 0;
  const int status = m_functions.diff(
      BufferOf(before.value_or(kNothing)), BufferOf(after.value_or(kNothing)), path.c_str(), !before, !after, &text,
      &size);
  return Take(status, text, size, "comparing " + path);
}

std::vector<std::string> Merger::ChangedInWorkTree(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& paths) const {
  std::string list;
  for (const std::string& path : paths) list += path + '\0';
  list += '\0';
  char* text = nullptr;
  std::size_t size = 0;
  const int status = m_functions.changedInWorkTree(
      folder.c_str(), list.c_str(), &text, &size);
  const std::string changed = Take(status, text, size, "checking the git work tree of " + folder.string());
  std::vector<std::string> result;
  for (std::size_t start = 0; start < changed.size();) {
    const std::size_t end = changed.find('\n', start);
    result.push_back(changed.substr(start, end - start));
    start = end == std::string::npos ? changed.size() : end + 1;
  }
  return result;
}
