// Hashes and line splices of the preview's texts.
#include "host/web/PreviewDelta.h"

#include <algorithm>
#include <cstdint>

namespace {

// Compares two texts line by line from both ends to find the one stretch that differs, and
// separately turns a text into a fixed-width hash. The split lines are views into the caller's
// text, while a splice holds copies. An empty text counts as one empty line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::string PreviewHash(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    // The cast stops bytes above 0x7f from sign-extending into the upper bits.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string digits(16, '0');
  for (std::size_t i = 16; i-- > 0; hash >>= 4) digits[i] = kDigits[hash & 0xf];
  return digits;
}

LineSplice SpliceBetween(std::string_view from, std::string_view to) {
  const std::vector<std::string_view> before = Lines(from);
  const std::vector<std::string_view> after = Lines(to);
  const std::size_t shorter = std::min(before.size(), after.size());
  LineSplice splice;
  while (splice.head < shorter && before[splice.head] == after[splice.head]) ++splice.head;
  // The bound keeps a line from counting in both head and tail: from "a\na" to "a\na\na", head is
  // 2, tail 0 and one "a" is sent.
  while (splice.head + splice.tail < shorter &&
         before[before.size() - 1 - splice.tail] == after[after.size() - 1 - splice.tail]) {
    ++splice.tail;
  }
  for (std::size_t i = splice.head; i < after.size() - splice.tail; ++i) splice.lines.emplace_back(after[i]);
  return splice;
}
