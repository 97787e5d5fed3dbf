// Escaping the text a message shows.
#include "host/base/EscapedText.h"

#include <algorithm>

#include "host/base/Utf8Sequence.h"

namespace {

std::string EscapedByte(unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  if (byte == '\n') return "\\n";
  if (byte == '\r') return "\\r";
  if (byte == '\t') return "\\t";
  // Two digits always, high half first: byte 0x1B becomes \x1b.
  return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
}

}  // namespace

std::string EscapedText(std::string_view text, std::size_t shownCharacters) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    // Tested only while text remains, so with a limit of 3 "abc" comes back whole and "abcd"
    // becomes "abc" and the ellipsis.
    if (characters == shownCharacters) return out + "\u2026";
    char32_t ch = 0;
    const std::size_t length = Utf8Sequence(text.substr(i), ch);
    const bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
    // A length of 0 means no valid sequence starts here: one byte is escaped and stepped over,
    // which keeps the loop moving, and it counts as one character.
    if (length == 0 || control) {
      // A control character of two bytes (U+0080 to U+009F) shows both.
      for (std::size_t b = i; b < i + std::max<std::size_t>(length, 1); ++b) {
        out += EscapedByte(static_cast<unsigned char>(text[b]));
      }
      i += std::max<std::size_t>(length, 1);
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}
