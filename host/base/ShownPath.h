// A path as the user sees it: relative to the current folder.
#pragma once

#include <filesystem>

std::filesystem::path ShownPath(const std::filesystem::path& path);
