// Writing a file through a temporary file and a rename.
#include "host/writing/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/base/FileDescriptor.h"
#include "host/base/HostError.h"
#include "host/base/SystemError.h"
#include "host/writing/StagingNames.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

[[noreturn]] void Fail(const fs::path& path, std::error_code error) {
  ThrowFailure(Failure::FromSystem(ExitStatus::GenerationFailed, "cannot write " + path.string(), error));
}



fs::path FolderOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }

}  // namespace

ErrorOr<fs::path> PendingFile::Target(const fs::path& path) {
  fs::path target = path;
  for (int links = 0;; ++links) {
    struct stat status;
    if (lstat(target.c_str(), &status) != 0) return target;  // a new name (or one the write will fail on)
    const auto refuse = [&](const std::string& what) {
      return Failure(ExitStatus::UsageError, "cannot save the answers to " + path.string() +
                                                 (target == path ? "" : " (a link to " + target.string() + ")") +
                                                 ": it is " + what + ", not a file");
    };
    if (S_ISREG(status.st_mode)) return target;
    if (S_ISDIR(status.st_mode)) return refuse("a folder");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return refuse("a device");
    if (S_ISFIFO(status.st_mode)) return refuse("a fifo");
    if (S_ISSOCK(status.st_mode)) return refuse("a socket");
    if (!S_ISLNK(status.st_mode) || links == kMaxLinks) return refuse("a chain of too many symbolic links");
    std::error_code error;
    const fs::path link = fs::read_symlink(target, error);
    if (error) {
      return Failure::FromSystem(ExitStatus::UsageError, "cannot read the link " + target.string(), error);
    }
    target = link.is_absolute() ? link : FolderOf(target) / link;
  }
}

std::vector<fs::path> PendingFile::Leftovers(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator entry(FolderOf(target), error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (IsRandomName(name, prefix)) found.push_back(entry->path());
  }
  return found;
}

PendingFile::PendingFile(fs::path target, std::string_view bytes) : m_path(std::move(target)) {
  struct stat old;
  m_bReplaces = stat(m_path.c_str(), &old) == 0;
  // Made with the mode the process's umask gives a new file, or given the replaced file's.
  FileDescriptor out;
  for (int attempt = 0; !out.IsOpen(); ++attempt) {
    m_temporary = FolderOf(m_path) / (TemporaryPrefix(m_path) + RandomLetters());
    out = FileDescriptor(open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out.IsOpen() && (errno != EEXIST || attempt == 100)) {
      const std::error_code error = LastSystemError();
      m_temporary.clear();
      Fail(m_path, error);
    }
  }
  // The destructor does not run for a constructor that throws.
  const auto fail = [this](const Failure& failure) {
    unlink(m_temporary.c_str());
    Fail(m_path, failure.systemError);
  };
  if (m_bReplaces && fchmod(out.Get(), old.st_mode & 07777) != 0) {
    fail(Failure::FromSystem(ExitStatus::GenerationFailed, "fchmod", LastSystemError()));
  }
  ErrorOr<void> written = WriteAll(out.Get(), bytes);
  if (written && m_bReplaces) written = FlushToDisk(out.Get());
  if (!written) fail(written.Error());
}

PendingFile::~PendingFile() {
  if (!m_temporary.empty()) unlink(m_temporary.c_str());
}

fs::path PendingFile::Folder() const { return FolderOf(m_path); }

void PendingFile::Commit() {
  if (std::rename(m_temporary.c_str(), m_path.c_str()) != 0) Fail(m_path, LastSystemError());
  m_temporary.clear();
  if (m_bReplaces) {
    const FileDescriptor folder(open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The file is in place: a folder that cannot be flushed fails nothing.
    if (folder.IsOpen()) static_cast<void>(FlushToDisk(folder.Get()));
  }
}
