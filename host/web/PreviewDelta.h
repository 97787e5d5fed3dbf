// What the preview sends of a file: a hash that names its text, and the text itself either whole
// or as the lines that changed since a text the page already holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A hash of the text (64-bit FNV-1a, 16 hex digits): the page keeps texts by it.
std::string PreviewHash(std::string_view text);

// The lines of `to` between the `head` lines it shares with `from` at the start and the `tail`
// lines it shares at the end; lines are split at '\n' as JavaScript's split("\n") does.
struct LineSplice {
  std::size_t head = 0;
  std::size_t tail = 0;
  std::vector<std::string> lines;
};

LineSplice SpliceBetween(std::string_view from, std::string_view to);
