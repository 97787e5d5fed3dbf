// Opening an input file with open(2), closed on exec.
#include "host/answers/OpenForReading.h"

#include <fcntl.h>

FileDescriptor OpenForReading(const std::string& path) {
  return FileDescriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC));
}
