// Script texts are UTF-8; the string table keeps 16-bit characters.
#include "tools/rc/Utf16.h"

// Decodes one UTF-8 sequence per pass and appends it as one or two UTF-16 units. On failure,
// `wide` holds what was decoded before the fault.
bool Utf8ToUtf16(std::string_view text, std::u16string& wide) {
  wide.clear();
  for (std::size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra;
    if (lead < 0x80) {
      extra = 0;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      extra = 1;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      extra = 2;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      extra = 3;
    } else {
      return false;
    }
    if (i + std::size_t(extra) >= text.size()) return false;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by `extra`; a smaller code was encoded longer than necessary.
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += std::size_t(extra) + 1;
    if (code < 0x10000) {
      wide += char16_t(code);
      continue;
    }
    // U+1F600 leaves 0xF600, giving the pair D83D DE00.
    code -= 0x10000;
    wide += char16_t(0xD800 + (code >> 10));
    wide += char16_t(0xDC00 + (code & 0x3FF));
  }
  return true;
}
