// Numbers as resource scripts and headers write them.
#include "tools/rc/Number.h"

// Drops any run of L and U suffixes, picks the base by the 0x prefix and gathers the digits from
// the left; a sign is refused, so callers handle it themselves.
std::optional<std::int64_t> ParseNumber(std::string_view word) {
  while (!word.empty() && (word.back() == 'L' || word.back() == 'l' || word.back() == 'U' ||
                           word.back() == 'u')) {
    word.remove_suffix(1);
  }
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  if (word.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : word) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    // Testing after each digit keeps value far from overflow: 4294967295 passes, 4294967296 does
    // not.
    if (value > 0xFFFFFFFFLL) return std::nullopt;
  }
  return value;
}
