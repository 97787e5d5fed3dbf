// Reading a file whole with open and read, and writing a new one.
#include "host/base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "host/base/FileDescriptor.h"
#include "host/base/ReadToEnd.h"
#include "host/base/SystemError.h"

// Reads descriptors and paths whole, and creates new files. ReadWholeFile opens its path and
// passes the descriptor to ReadAll, which uses fstat to tell ReadToEnd the size of a regular file.
// The functions that take a path reword failures to name it, keeping the system's code.
ErrorOr<std::string> ReadAll(int fd, std::size_t cap) {
  struct stat status;
  if (fstat(fd, &status) != 0) return Failure::FromSystem(ExitStatus::GenerationFailed, "read", LastSystemError());
  const std::optional<std::size_t> regularSize =
      S_ISREG(status.st_mode) ? std::optional<std::size_t>(std::size_t(status.st_size)) : std::nullopt;
  return ReadToEnd(fd, cap, regularSize, [](int from, char* buffer, std::size_t size) -> long {
    return read(from, buffer, size);
  });
}

ErrorOr<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const auto failed = [&](std::error_code error) {
    return Failure::FromSystem(ExitStatus::GenerationFailed, "cannot read " + path.string(), error);
  };
  const FileDescriptor in(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.IsOpen()) return failed(LastSystemError());
  ErrorOr<std::string> bytes = ReadAll(in.Get());
  if (!bytes) return failed(bytes.Error().systemError);
  return bytes;
}

ErrorOr<void> WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const auto failed = [&](std::error_code error) {
    return Failure::FromSystem(ExitStatus::GenerationFailed, "cannot write " + path.string(), error);
  };
  // O_EXCL fails if the name exists, even as a dangling link, so the unlink below is reached only
  // after this call created the file.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return failed(LastSystemError());
  const ErrorOr<void> written = WriteAll(fd, bytes);
  // Closed even when the write failed; an error from close counts too, since some file systems
  // report lost data only then.
  const std::error_code closed = close(fd) == 0 ? std::error_code() : LastSystemError();
  if (written && !closed) return {};
  unlink(path.c_str());
  return failed(written ? closed : written.Error().systemError);
}
