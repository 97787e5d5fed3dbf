// Writing a file through a temporary file and a rename.
#include "host/writing/PendingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/base/FileDescriptor.h"
#include "host/base/HostError.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const fs::path& path, int error) {
  throw HostError(ExitStatus::GenerationFailed, "cannot write " + path.string() + ": " + std::strerror(error));
}

}  // namespace

PendingFile::PendingFile(fs::path path, std::string_view bytes) : m_path(std::move(path)) {
  const fs::path parent = m_path.parent_path().empty() ? fs::path(".") : m_path.parent_path();
  std::string pattern = (parent / ".tidewell-XXXXXX").string();
  const FileDescriptor out(mkstemp(pattern.data()));
  if (!out.IsOpen()) Fail(m_path, errno);
  m_temporary = pattern;
  // The destructor does not run for a constructor that throws.
  const auto fail = [this](int error) {
    unlink(m_temporary.c_str());
    Fail(m_path, error);
  };
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(out.Get(), 0666 & ~mask);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(out.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += std::size_t(n);
  }
  if (fsync(out.Get()) != 0 && errno != EINVAL) fail(errno);
}

PendingFile::~PendingFile() {
  if (!m_temporary.empty()) unlink(m_temporary.c_str());
}

void PendingFile::Commit() {
  if (std::rename(m_temporary.c_str(), m_path.c_str()) != 0) Fail(m_path, errno);
  m_temporary.clear();
}
