// The folder for temporary files on Linux: TMPDIR, else /tmp.
#include "host/base/TemporaryFilesFolder.h"

#include <cstdlib>
#include <string>

#include "host/base/SystemError.h"

namespace fs = std::filesystem;

// Chooses TMPDIR or /tmp and checks that it is a folder, creating nothing. A TMPDIR that fails the
// check is an error, with no fallback to /tmp.
ErrorOr<fs::path> TemporaryFilesFolder() {
  // An empty TMPDIR counts as unset.
  const char* variable = std::getenv("TMPDIR");
  const bool given = variable != nullptr && *variable != '\0';
  const fs::path folder = given ? fs::path(variable) : fs::path("/tmp");
  std::error_code error;
  if (fs::is_directory(folder, error)) return folder;
  // `error` stays clear when the path exists but is, say, a regular file, so the reason is worded
  // here.
  Failure failure(ExitStatus::GenerationFailed, "no folder for temporary files (" + std::string(given ? "TMPDIR=" : "") +
                                                    folder.string() + "): " +
                                                    (error ? SystemText(error) : std::string("it is not a folder")));
  failure.systemError = error;
  return failure;
}
