// The one check of a path read back from a project (its record, the undo list, previous/, new/,
// a staging folder's journal): a relative path inside the project, in '/'-separated names, none
// of them empty, ".", ".." or holding a separator, a drive or a control character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"

// The names of `path`, or a failure (input refused) that says why it is not a path inside the
// project; the caller names the file and line it came from.
ErrorOr<std::vector<std::string>> CheckedRelativePath(std::string_view path);
