// Reading a file whole, keeping the system's reason when it cannot be read.
#pragma once

#include <filesystem>
#include <string>

#include "host/base/Failure.h"

// The bytes of the file at `path`. Fails with "cannot read PATH: REASON" and the errno in
// systemError (ENOENT for a missing file, EISDIR for a folder); the status is the caller's to
// choose.
ErrorOr<std::string> ReadWholeFile(const std::filesystem::path& path);
