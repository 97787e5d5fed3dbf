// Walks a text line by line: each line without its LF or CR LF end, numbered from 1.
#pragma once

#include <string_view>

class TextLines {
 public:
  explicit TextLines(std::string_view text) : m_rest(text) {}

  // The next line; false once the text is used up (a final line end starts no empty line).
  bool Next(std::string_view& line) {
    if (m_rest.empty()) return false;
    const std::size_t newline = m_rest.find('\n');
    line = m_rest.substr(0, newline);
    m_rest.remove_prefix(newline == std::string_view::npos ? m_rest.size() : newline + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    ++m_number;
    return true;
  }

  // The number of the line Next gave last.
  int Number() const { return m_number; }

 private:
  std::string_view m_rest;
  int m_number = 0;
};
