// Writing to and flushing a file descriptor, through the base's one write loop.
#include "host/base/FileDescriptor.h"

#include "host/base/SystemHandle.h"

ErrorOr<void> WriteAll(int fd, std::string_view bytes) { return WriteAllTo(fd, bytes); }

ErrorOr<void> FlushToDisk(int fd) { return FlushToDiskOf(fd); }
