// Characters and their widths in terminal cells for UTF-8 text: a letter such as é takes one
// cell, a wide one such as 中 two, a combining mark none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The characters of UTF-8 text; a byte that starts no valid sequence stands for U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
// Cells of one character by wcwidth in a UTF-8 locale, whatever the process's locale; a
// control character counts as one (it is shown as a replacement).
int CharWidth(char32_t ch);
int TextWidth(std::u32string_view text);
int TextWidth(std::string_view text);
// The bytes of the longest start of `text` that fits in `cols` cells.
std::size_t FittingBytes(std::string_view text, int cols);
