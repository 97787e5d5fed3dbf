// Opening an input file with open(2), closed on exec.
#include "host/answers/OpenForReading.h"

#include <fcntl.h>

#include "host/base/SystemError.h"

ErrorOr<FileDescriptor> OpenForReading(const std::string& path) {
  FileDescriptor opened(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!opened.IsOpen()) return Failure::FromSystem(ExitStatus::UsageError, "open", LastSystemError());
  return opened;
}
