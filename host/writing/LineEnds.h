// CR LF and LF line ends: an update compares and merges text whatever its line ends, and writes
// each file with the line ends it has on disk.
#pragma once

#include <string>
#include <string_view>

enum class LineEnd { Lf, CrLf };

// The line end `text` has most; `fallback` for a text without any or with as many of each.
LineEnd MostUsedLineEnd(std::string_view text, LineEnd fallback);
// `text` with every CR LF read as LF.
std::string WithLfEnds(std::string_view text);
// `text` (LF ends) with `end` at every line end.
std::string WithLineEnds(std::string_view text, LineEnd end);
