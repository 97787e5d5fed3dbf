// Writing a value as the text of a Java string literal.
#include "host/template/JavaStringText.h"

#include <cstddef>
#include <cstdint>

#include "host/base/Utf8Sequence.h"
#include "host/template/ByteSearch.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool NeedsNoEscape(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

// The first byte in [at, end) that a literal cannot hold as it is, or end.
const char* FindNeedingEscape(const char* at, const char* end) {
  using namespace byte_search;
  for (; end - at >= static_cast<std::ptrdiff_t>(kBlockSize); at += kBlockSize) {
    const Block block = Load(at);
    const Block control = static_cast<Block>(block < 0x20);
    const Block beyond = static_cast<Block>(block >= 0x7F);
    const std::size_t lane = FirstSet(control | beyond | Matches<'"', '\\'>(block));
    if (lane != kBlockSize) return at + lane;
  }
  while (at != end && NeedsNoEscape(static_cast<unsigned char>(*at))) ++at;
  return at;
}

void AppendUnicodeEscape(std::string& out, std::uint32_t unit) {
  const char escape[] = {'\\',
                         'u',
                         kHexDigits[(unit >> 12) & 0xF],
                         kHexDigits[(unit >> 8) & 0xF],
                         kHexDigits[(unit >> 4) & 0xF],
                         kHexDigits[unit & 0xF]};
  out.append(escape, sizeof escape);
}

void AppendAscii(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    default: break;
  }
  // A \u escape for a control character is safe: javac turns it into that character, which a
  // literal may hold raw; CR and LF, which it may not, have their own escapes above.
  if (c < 0x20 || c == 0x7F) {
    AppendUnicodeEscape(out, c);
    return;
  }
  out += static_cast<char>(c);
}

// With kWrite, appends the literal text of value to out; either way returns the length of value
// as javac stores it, or nothing when it is not valid UTF-8.
template <bool kWrite>
std::optional<JavaStringLength> ConvertJavaStringText(std::string& out, std::string_view value) {
  JavaStringLength length;
  std::size_t i = 0;
  while (i < value.size()) {
    const auto plain =
        static_cast<std::size_t>(FindNeedingEscape(value.data() + i, value.data() + value.size()) - value.data());
    if constexpr (kWrite) out.append(value.data() + i, plain - i);
    length += {plain - i, plain - i};
    i = plain;
    if (i == value.size()) break;
    const auto c = static_cast<unsigned char>(value[i]);
    if (c < 0x80) {
      if constexpr (kWrite) AppendAscii(out, c);
      length += {ModifiedUtf8Length(c), 1};
      ++i;
      continue;
    }
    char32_t code = 0;
    const std::size_t sequence = Utf8Sequence(value.substr(i), code);
    if (sequence == 0) return std::nullopt;
    i += sequence;
    if (code < 0x10000) {
      if constexpr (kWrite) AppendUnicodeEscape(out, static_cast<std::uint32_t>(code));
      length += {ModifiedUtf8Length(static_cast<std::uint32_t>(code)), 1};
      continue;
    }
    if constexpr (kWrite) {
      const auto offset = static_cast<std::uint32_t>(code) - 0x10000;
      AppendUnicodeEscape(out, 0xD800 + (offset >> 10));
      AppendUnicodeEscape(out, 0xDC00 + (offset & 0x3FF));
    }
    // A surrogate pair: two units of three bytes each.
    length += {2 * ModifiedUtf8Length(0xD800), 2};
  }
  return length;
}

}  // namespace

std::optional<JavaStringLength> AppendJavaStringText(std::string& out, std::string_view value) {
  return ConvertJavaStringText<true>(out, value);
}

std::optional<JavaStringLength> JavaStringTextLength(std::string_view value) {
  std::string unused;
  return ConvertJavaStringText<false>(unused, value);
}
