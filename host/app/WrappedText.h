// Text wrapped to the width of the terminal that shows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kWidthWithoutTerminal = 80;

// The columns of the terminal on descriptor `fd`; kWidthWithoutTerminal when it is none.
std::size_t TerminalWidth(int fd);

// One paragraph (no line end) broken at blanks into lines of at most `width` characters, each
// ending in a line end; the lines after the first begin with `indent` blanks. A word longer
// than a line stands on a line of its own.
std::string WrappedParagraph(std::string_view paragraph, std::size_t width, std::size_t indent = 0);

// Every line of `text` that begins with a blank kept as it stands (a command to copy, an
// indented block), every other one wrapped as a paragraph.
std::string WrappedLines(std::string_view text, std::size_t width);
