// Checking typed text for NUL bytes and malformed UTF-8.
#include "host/answers/InputText.h"

#include <algorithm>

#include "host/base/Utf8Sequence.h"

ErrorOr<void> CheckInputText(std::string_view text) {
  const auto refuse = [](std::string problem) { return Failure(ExitStatus::UsageError, std::move(problem)); };
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\0') return refuse("holds a NUL byte (at byte " + std::to_string(i + 1) + ")");
    char32_t ch = 0;
    const std::size_t length = Utf8Sequence(text.substr(i), ch);
    if (length == 0) return refuse("is not valid UTF-8 (at byte " + std::to_string(i + 1) + ")");
    i += length;
  }
  return {};
}

std::string TypedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto escaped = [](unsigned char byte) {
    if (byte == '\n') return std::string("\\n");
    if (byte == '\r') return std::string("\\r");
    if (byte == '\t') return std::string("\\t");
    return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
  };
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    if (characters == kTypedTextShown) return out + "\u2026";
    char32_t ch = 0;
    const std::size_t length = Utf8Sequence(text.substr(i), ch);
    const bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
    if (length == 0 || control) {
      // A control character of two bytes (U+0080 to U+009F) shows both.
      for (std::size_t b = i; b < i + std::max<std::size_t>(length, 1); ++b) out += escaped(text[b]);
      i += std::max<std::size_t>(length, 1);
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}
