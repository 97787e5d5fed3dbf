// A path as the user sees it: relative to the current folder, its parts separated by "/".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path ShownPath(const std::filesystem::path& path);
// A path as a message shows it on one line of a terminal: escaped as EscapedText escapes, whole.
std::string EscapedPath(std::string_view path);
// A path as a message shows it: its UTF-8 text through EscapedPath.
std::string MessagePath(const std::filesystem::path& path);
