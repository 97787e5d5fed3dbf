// Paths from the UTF-8 text of the command line, answers and messages.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The path that UTF-8 `text` names: its bytes as they stand where paths are bytes, the wide
// characters they spell where paths are wide (a path made from a std::string would read it in
// the ANSI code page there).
inline std::filesystem::path Utf8Path(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
