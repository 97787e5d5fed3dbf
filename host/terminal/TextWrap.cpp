// Breaking a text into lines of at most a given width.
#include "host/terminal/TextWrap.h"

#include <algorithm>

#include "host/terminal/TextWidth.h"

namespace {

void WrapParagraph(std::string_view paragraph, size_t cols, std::vector<std::string>& lines) {
  // Leading blanks indent the paragraph's first line.
  const size_t indent = std::min(paragraph.find_first_not_of(' '), paragraph.size());
  std::string line(std::min(indent, cols - 1), ' ');
  size_t lineCols = line.size();
  size_t pos = indent;
  while (pos < paragraph.size()) {
    const size_t blank = paragraph.find(' ', pos);
    const size_t end = blank == std::string_view::npos ? paragraph.size() : blank;
    std::string_view word = paragraph.substr(pos, end - pos);
    pos = end + (blank == std::string_view::npos ? 0 : 1);
    if (word.empty()) {
      // A run of blanks is kept inside a line (the texts use two blanks after a question mark).
      if (!line.empty()) line += ' ', ++lineCols;
      continue;
    }
    const size_t wordCols = static_cast<size_t>(TextWidth(word));
    const bool blankLine = line.find_first_not_of(' ') == std::string::npos;
    const size_t needed = blankLine ? wordCols : wordCols + 1;
    if (!blankLine && lineCols + needed > cols) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line.clear();
      lineCols = 0;
    } else if (!blankLine) {
      line += ' ';
      ++lineCols;
    }
    while (lineCols + static_cast<size_t>(TextWidth(word)) > cols) {
      // A word wider than the line is cut by characters; one too wide for an empty line is kept whole.
      size_t room = FittingBytes(word, static_cast<int>(cols - lineCols));
      if (room == 0 && lineCols == 0) room = FittingBytes(word, static_cast<int>(cols) + 1);
      line += word.substr(0, room);
      lines.push_back(line);
      line.clear();
      lineCols = 0;
      word.remove_prefix(room);
    }
    line += word;
    lineCols += static_cast<size_t>(TextWidth(word));
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  lines.push_back(line);
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int cols) {
  std::vector<std::string> lines;
  if (cols <= 0) return lines;
  size_t start = 0;
  while (true) {
    const size_t feed = text.find('\n', start);
    std::string_view paragraph = text.substr(start, feed == std::string_view::npos ? text.size() - start : feed - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, static_cast<size_t>(cols), lines);
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}
