// Writing a file through a temporary file and a move that replaces it.
#include "host/writing/PendingFile.h"

#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/base/Utf8Path.h"
#include "host/writing/StagingNames.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;
constexpr int kAttempts = 100;

[[noreturn]] void Fail(const fs::path& path, const Failure& failure) {
  ThrowFailure(Failure::FromSystem(ExitStatus::GenerationFailed, "cannot write " + MessagePath(path), failure.systemError));
}

// What a refusal calls what stands at the target, or nullptr for a file that can be written.
const char* KindName(EntryKind kind) {
  switch (kind) {
    case EntryKind::Folder: return "a folder";
    case EntryKind::Device: return "a device";
    case EntryKind::Fifo: return "a fifo";
    case EntryKind::Pipe: return "a pipe";
    case EntryKind::Socket: return "a socket";
    default: return nullptr;
  }
}

}  // namespace

ErrorOr<fs::path> PendingFile::Target(const fs::path& path) {
  fs::path target = path;
  for (int links = 0;; ++links) {
    const ErrorOr<EntryIdentity> entry = IdentityAt(target);
    // A new name, or one the write will fail on.
    if (!entry || entry.Value().kind == EntryKind::Missing || entry.Value().kind == EntryKind::File) return target;
    const auto refuse = [&](const std::string& what) {
      return Failure(ExitStatus::UsageError, "cannot save the answers to " + MessagePath(path) +
                                                 (target == path ? "" : " (a link to " + MessagePath(target) + ")") +
                                                 ": it is " + what + ", not a file");
    };
    if (const char* kind = KindName(entry.Value().kind)) return refuse(kind);
    if (!entry.Value().IsLink() || links == kMaxLinks) return refuse("a chain of too many symbolic links");
    const ErrorOr<fs::path> link = LinkTarget(target);
    if (!link) {
      return Failure::FromSystem(ExitStatus::UsageError, "cannot read the link " + MessagePath(target),
                                 link.Error().systemError);
    }
    target = link.Value().is_absolute() ? link.Value() : FolderOf(target) / link.Value();
  }
}

std::vector<fs::path> PendingFile::Leftovers(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  std::vector<fs::path> found;
  const ErrorOr<OpenFolder> folder = OpenFolder::Open(FolderOf(target), true);
  if (!folder) return found;
  const ErrorOr<std::vector<std::string>> names = folder.Value().List();
  if (!names) return found;
  for (const std::string& name : names.Value()) {
    if (IsRandomName(name, prefix)) found.push_back(FolderOf(target) / Utf8Path(name));
  }
  return found;
}

PendingFile::PendingFile(fs::path target, std::string_view bytes)
    : m_path(std::move(target)), m_strName(Utf8Text(m_path.filename())) {
  ErrorOr<OpenFolder> folder = OpenFolder::Open(FolderOf(m_path), true);
  if (!folder) Fail(m_path, folder.Error());
  m_folder.emplace(std::move(folder).ReleaseValue());
  const ErrorOr<EntryIdentity> old = m_folder->Identity(m_strName);
  m_bReplaces = old && old.Value().Exists();
  // Made with the mode a new file gets, or given the replaced file's once written.
  std::optional<SystemHandle> out;
  for (int attempt = 0; !out; ++attempt) {
    std::string name = TemporaryPrefix(m_path) + RandomLetters();
    ErrorOr<SystemHandle> created = m_folder->CreateNewFile(name);
    if (created) {
      out = std::move(created).ReleaseValue();
      m_strTemporary = std::move(name);
    } else if (created.Error().systemError != std::errc::file_exists || attempt == kAttempts) {
      Fail(m_path, created.Error());
    }
  }
  // The destructor does not run for a constructor that throws.
  const auto fail = [this](const Failure& failure) {
    static_cast<void>(m_folder->Remove(m_strTemporary));
    Fail(m_path, failure);
  };
  ErrorOr<void> written = WriteAll(*out, bytes);
  if (written && m_bReplaces) written = FlushToDisk(*out);
  if (!written) fail(written.Error());
  out->Close();
  if (m_bReplaces) {
    if (const ErrorOr<void> kept = m_folder->KeepMode(m_strTemporary, old.Value()); !kept) fail(kept.Error());
  }
}

PendingFile::~PendingFile() {
  if (!m_strTemporary.empty()) static_cast<void>(m_folder->Remove(m_strTemporary));
}

fs::path PendingFile::Folder() const { return FolderOf(m_path); }

void PendingFile::Commit() {
  // The target was checked before the run: what took its place since is not renamed over.
  if (const ErrorOr<EntryIdentity> now = m_folder->Identity(m_strName); now) {
    if (const char* kind = KindName(now.Value().kind)) {
      ThrowFailure(Failure(ExitStatus::InputRefused, "cannot write " + MessagePath(m_path) + ": it became " +
                                                         kind + " during the run, not a file"));
    }
  }
  if (const ErrorOr<void> moved = MoveReplacing(*m_folder, m_strTemporary, *m_folder, m_strName); !moved) {
    Fail(m_path, moved.Error());
  }
  m_strTemporary.clear();
  // The file is in place: a folder that cannot be flushed fails nothing.
  if (m_bReplaces) static_cast<void>(m_folder->Flush());
}
