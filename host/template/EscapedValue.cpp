// Escaping and unescaping values for KEY=VALUE lines: the text between the characters that
// change is copied in one piece.
#include "host/template/EscapedValue.h"

#include <algorithm>

#include "host/template/ByteSearch.h"

// Turns values into single-line text and back. Both directions copy the run up to the next special
// character in one piece, then translate that character alone, so EscapeValue's output decodes to
// the original value.
std::string EscapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  const char* at = value.data();
  const char* const end = at + value.size();
  while (at != end) {
    const char* special = FindAnyOf<'\\', '\n', '\r', '\t'>(at, end);
    out.append(at, static_cast<std::size_t>(special - at));
    if (special == end) break;
    switch (*special) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += "\\t"; break;
    }
    at = special + 1;
  }
  return out;
}

std::optional<std::string> UnescapeValue(std::string_view escaped, std::string& out) {
  out.reserve(out.size() + escaped.size());
  std::size_t i = 0;
  for (;;) {
    // With no backslash left, min turns npos into the size, so the rest is copied and the next
    // test ends the loop with success.
    const std::size_t backslash = std::min(escaped.find('\\', i), escaped.size());
    out.append(escaped.data() + i, backslash - i);
    if (backslash == escaped.size()) return std::nullopt;
    i = backslash + 1;
    if (i == escaped.size()) return "a '\\' ends the value (write \\\\ for a backslash)";
    switch (escaped[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      // Text decoded before the fault stays in out; a caller that gets a message should not use
      // it.
      default: return std::string("unknown escape '\\") + escaped[i] + "' (use \\\\, \\n, \\r or \\t)";
    }
    ++i;
  }
}
