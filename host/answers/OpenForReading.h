// Opening an input file for reading, not inherited by programs the run starts.
#pragma once

#include <string>

#include "host/base/Failure.h"
#include "host/base/FileDescriptor.h"

// The file at `path` (UTF-8) opened for reading. Fails with the message "open" and the system's
// code (EISDIR's for a folder where the system cannot open one).
ErrorOr<FileDescriptor> OpenForReading(const std::string& path);
