// Escaping values for KEY=VALUE lines.
#include "host/app/EscapedValue.h"

std::string EscapeValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      // The backslash itself must be escaped, or a typed backslash followed by n would read like a
      // real line feed.
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c; break;
    }
  }
  return out;
}

