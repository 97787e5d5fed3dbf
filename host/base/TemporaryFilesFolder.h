// Where temporary files go: the folder the user's environment names for them, or the system's.
#pragma once

#include <filesystem>

#include "host/base/Failure.h"

// TMPDIR (unset or empty: /tmp) on Linux, GetTempPathW's on Windows. Fails (generation failed)
// with "no folder for temporary files (FOLDER): REASON" when it is not a folder.
ErrorOr<std::filesystem::path> TemporaryFilesFolder();
