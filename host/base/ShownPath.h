// A path as the user sees it: relative to the current folder, its parts separated by "/".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path ShownPath(const std::filesystem::path& path);
// The shown path as a message gives it, with the system's own separators ("Mailer\.tidewell" on
// Windows); listings and the JSON object keep ShownPath's.
std::string MessagePath(const std::filesystem::path& path);
// A path as a message shows it on one line of a terminal: each control character (ESC, a line
// end) written \xNN.
std::string EscapedPath(std::string_view path);
