// Making and reading a project's record.
#include "host/writing/ProjectRecord.h"

#include <set>

#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/base/WholeFile.h"

namespace fs = std::filesystem;

// The added slash keeps a sibling out: ".tidewell/base" is held, ".tidewell-old/base" is not.
bool ProjectRecord::Holds(const std::string& path) {
  return path == kFolder || path.starts_with(std::string(kFolder) + "/");
}

void ProjectRecord::Add(GeneratedProject& change, const GeneratedProject& generated, const std::string& answersText,
                        const std::map<std::string, std::string>& base) {
  change.files.push_back({kAnswers, answersText, false});
  change.files.push_back({kIgnore, kIgnored, false});
  std::set<std::string> kept;
  // With a base of a=1, b=2 and generated files a=1, c=3, this writes base/c, leaves base/a alone
  // and, in the loop below, removes base/b.
  for (const GeneratedFile& file : generated.files) {
    kept.insert(file.path);
    // A base copy that already holds the file is left as it is.
    const auto found = base.find(file.path);
    if (found == base.end() || found->second != file.bytes) {
      change.files.push_back({std::string(kBase) + "/" + file.path, file.bytes, false});
    }
  }
  for (const auto& [path, bytes] : base) {
    const std::string full = std::string(kBase) + "/" + path;
    // Copies left alone are listed too. The writer compares these bytes with a file it replaces or
    // removes, and refuses the run when they differ.
    change.expected.emplace(full, bytes);
    if (!kept.contains(path)) change.removals.push_back(full);
  }
}

std::map<std::string, std::string> ProjectRecord::ReadFolder(const fs::path& destination, const char* folder) {
  const fs::path root = destination / folder;
  std::map<std::string, std::string> files;
  const auto refuse = [](const fs::path& path, const std::string& why) {
    throw HostError(ExitStatus::InputRefused, "cannot read the record file " + MessagePath(ShownPath(path)) + ": " + why);
  };
  std::error_code error;
  fs::file_status rootStatus;
  // The outer folder comes first, as a link at either level would lead the walk elsewhere. After
  // the loop rootStatus is that of `root`, which the next test relies on.
  for (const fs::path& folderOnTheWay : {destination / kFolder, root}) {
    rootStatus = fs::symlink_status(folderOnTheWay, error);
    if (fs::is_symlink(rootStatus)) refuse(folderOnTheWay, "it is a symbolic link");
  }
  if (!fs::is_directory(rootStatus)) return files;
  // A failed step also ends the loop, so `error` is tested after it: a folder read only in part is
  // refused, not returned as if complete.
  for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end; entry.increment(error)) {
    // The status of the entry itself, not of what a link leads to, so a link is refused below as
    // not a plain file.
    const fs::file_status status = entry->symlink_status();
    if (fs::is_directory(status)) continue;
    if (!fs::is_regular_file(status)) refuse(entry->path(), "it is not a plain file");
    ErrorOr<std::string> bytes = ReadWholeFile(entry->path());
    if (!bytes) refuse(entry->path(), "it cannot be read: " + bytes.Error().SystemReason());
    // Named as the generated files are: UTF-8, with '/' on every system.
    const std::u8string name = entry->path().lexically_relative(root).generic_u8string();
    files.emplace(std::string(name.begin(), name.end()), std::move(bytes.Value()));
  }
  if (error) refuse(root, error.message());
  return files;
}

// Filters its own copy of the map: ".tidewell/answers" is dropped, "src/Main.java" stays.
std::map<std::string, std::string> ProjectRecord::GeneratedBase(std::map<std::string, std::string> baseFolder) {
  std::erase_if(baseFolder, [](const auto& file) { return Holds(file.first); });
  return baseFolder;
}
