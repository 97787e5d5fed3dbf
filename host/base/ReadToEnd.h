// The one read loop of ReadAll, the same on every system: each system's ReadAll learns what the
// descriptor is and hands the loop its read call.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "host/base/Failure.h"

// One read of at most `size` bytes into `buffer`: the count, 0 at the end, or -1 with errno set.
using ReadOnce = long (*)(int fd, char* buffer, std::size_t size);

// The bytes of `fd` up to its end, with ReadAll's failures (WholeFile.h). `regularSize` is the
// size of a regular file (read in one go, and one byte more shows that it grew); none for a pipe
// or a device.
ErrorOr<std::string> ReadToEnd(int fd, std::size_t cap, std::optional<std::size_t> regularSize, ReadOnce read);
