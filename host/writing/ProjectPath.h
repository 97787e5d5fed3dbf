// Paths read back from the project's own files (the record, the undo list, previous/, new/, a
// staging marker): nothing read there is trusted, so each must name a place inside the project.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"
#include "host/base/OpenFolder.h"

// The parts of `path`, read from the file `file` (as shown) at `line`: a relative path with '/'
// between its parts, none of them empty, "." or "..", and no root, drive or '\' in it. Anything
// else is refused (input refused, located at the file and line).
ErrorOr<std::vector<std::string>> CheckedProjectPath(std::string_view path, const std::string& file, int line);

// What stands at a path of the project, and the bytes of a plain file.
struct ProjectEntry {
  EntryKind kind = EntryKind::Missing;  // Missing also where a folder on the way is missing
  std::string bytes;                    // for a File
};

// What stands at `parts` in `project`, each folder on the way opened without following a link
// and a link at the end not followed; a plain file's bytes are read, at most `cap` of them.
ErrorOr<ProjectEntry> ReadProjectEntry(const OpenFolder& project, const std::vector<std::string>& parts,
                                       std::size_t cap);
