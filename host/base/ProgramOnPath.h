// Finding a program on a search path as the shell and posix_spawnp do, without running it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The first executable `program` in the folders of `searchPath` (a PATH value; an empty entry
// is the current folder); nothing when there is none.
std::optional<std::filesystem::path> ProgramOnPath(std::string_view program, std::string_view searchPath);
