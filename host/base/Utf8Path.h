// Paths from the UTF-8 text of the command line, answers and messages, and back.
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

// The UTF-8 text of `path`, for messages, markers and names, whatever the system's paths hold.
inline std::string Utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
