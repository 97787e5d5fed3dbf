// Opening an input file for reading, not inherited by programs the run starts.
#pragma once

#include <string>

#include "host/base/FileDescriptor.h"

// The file at `path` (UTF-8) opened for reading; not open, with errno set (EISDIR for a folder
// where the system cannot open one), when it cannot be.
FileDescriptor OpenForReading(const std::string& path);
