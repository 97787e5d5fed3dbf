// Reading a file whole, keeping the system's reason when it cannot be read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "host/base/Failure.h"

// The bytes read from `fd` up to its end, the one read loop. Fails with the message "read" and
// the system's code in systemError (EISDIR for a folder, EFBIG for more than `cap` bytes); callers say
// what was read.
ErrorOr<std::string> ReadAll(int fd, std::size_t cap = std::numeric_limits<std::size_t>::max());

// The bytes of the file at `path`. Fails with "cannot read PATH: REASON" and the errno in
// systemError (ENOENT for a missing file, EISDIR for a folder); the status is the caller's to
// choose.
ErrorOr<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes `bytes` into a new file at `path`: nothing that stands there is replaced, nor a link
// followed. Fails with "cannot write PATH: REASON" and the system's code, and leaves no file.
ErrorOr<void> WriteNewFile(const std::filesystem::path& path, std::string_view bytes);
