// Wrapping text at blanks, counting characters rather than bytes.
#include "host/app/WrappedText.h"

#include <algorithm>

#include "host/template/TextLines.h"

namespace {

// The characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}

}  // namespace

std::string WrappedParagraph(std::string_view paragraph, std::size_t width, std::size_t indent) {
  std::string out;
  std::size_t column = 0;
  bool lineHasWord = false;
  // Each word with the blanks before it, which stay as they are while the line goes on.
  for (std::size_t at = 0; at < paragraph.size();) {
    const std::size_t start = std::min(paragraph.find_first_not_of(' ', at), paragraph.size());
    const std::size_t end = std::min(paragraph.find(' ', start), paragraph.size());
    const std::string_view gap = paragraph.substr(at, start - at);
    const std::string_view word = paragraph.substr(start, end - start);
    at = end;
    if (word.empty()) break;
    if (lineHasWord && column + gap.size() + Columns(word) > width) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
    } else {
      out += gap;
      column += gap.size();
    }
    out += word;
    column += Columns(word);
    lineHasWord = true;
  }
  return out + "\n";
}

std::string WrappedLines(std::string_view text, std::size_t width) {
  std::string out;
  TextLines lines(text);
  for (std::string_view line; lines.Next(line);) {
    if (line.empty() || line.front() == ' ' || line.front() == '\t') {
      out.append(line).append("\n");
      continue;
    }
    out += WrappedParagraph(line, width);
  }
  return out;
}
