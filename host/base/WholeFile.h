// Reading a file whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The bytes of the file at `path`; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
