// UTF-8 decoding and cell widths.
#include "host/terminal/TextWidth.h"

#include <locale.h>
#include <wchar.h>

#include "host/base/Utf8Sequence.h"

namespace {

// Converts between UTF-8 and characters and measures text in cells. DecodeUtf8 and FittingBytes
// both step through DecodeAt, which advances at least one byte, so invalid input cannot stall
// them. TextWidth and FittingBytes both add up CharWidth, so cutting and measuring agree.
constexpr char32_t kReplacement = 0xFFFD;

// The length of the UTF-8 sequence at `text[at]` and its character; 1 and U+FFFD when invalid.
std::size_t DecodeAt(std::string_view text, std::size_t at, char32_t& ch) {
  const std::size_t length = Utf8Sequence(text.substr(at), ch);
  if (length != 0) return length;
  ch = kReplacement;
  return 1;
}

// Created once and kept for the life of the process; null if the system lacks this locale.
locale_t Utf8Locale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    char32_t ch = 0;
    at += DecodeAt(text, at, ch);
    out += ch;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t ch : text) {
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else if (ch < 0x800) {
      // For example é (0xE9) becomes 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
      out += static_cast<char>(0xC0 | (ch >> 6));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
      out += static_cast<char>(0xE0 | (ch >> 12));
      out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (ch >> 18));
      out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  return out;
}

int CharWidth(char32_t ch) {
  if (ch < 0x80) return 1;
  const locale_t locale = Utf8Locale();
  if (locale == static_cast<locale_t>(nullptr)) return 1;
  // uselocale changes the calling thread alone, and the previous locale is put back right after
  // the lookup.
  const locale_t previous = uselocale(locale);
  const int width = wcwidth(static_cast<wchar_t>(ch));
  uselocale(previous);
  return width < 0 ? 1 : width;
}

int TextWidth(std::u32string_view text) {
  int width = 0;
  for (const char32_t ch : text) width += CharWidth(ch);
  return width;
}

int TextWidth(std::string_view text) { return TextWidth(DecodeUtf8(text)); }

std::size_t FittingBytes(std::string_view text, int cols) {
  std::size_t at = 0;
  int used = 0;
  while (at < text.size()) {
    char32_t ch = 0;
    const std::size_t length = DecodeAt(text, at, ch);
    used += CharWidth(ch);
    // Tested before advancing, so a character is never split: "a中" in 2 cells gives 1 byte.
    // Combining marks add no width and stay with their letter.
    if (used > cols) break;
    at += length;
  }
  return at;
}
