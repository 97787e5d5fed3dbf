// The one check of a path read back from a project (its record, the undo list, previous/, new/,
// a staging folder's journal): nothing read there is trusted, so each must be a relative path
// inside the project, in '/'-separated names, none of them empty, ".", ".." or holding a
// separator, a drive or a control character; and the walk that reads what stands there without
// following links.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"
#include "host/base/OpenFolder.h"

// The names of `path`, read from the file `file` (as shown) at `line`, or a failure (input
// refused, located at the file and line) that says why it is not a path inside the project.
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
