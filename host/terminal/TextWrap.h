// Breaking a text into lines of at most a given width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Breaks at blanks where it can and inside a word where it must; a line feed always breaks.
std::vector<std::string> WrapText(std::string_view text, int cols);
