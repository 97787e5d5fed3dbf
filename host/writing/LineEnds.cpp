// Reading and writing line ends.
#include "host/writing/LineEnds.h"

// Converts text to LF ends for comparing and back to the ends a file had. A line end counts as CR
// LF only where the CR directly precedes the LF, and a lone CR passes through as text.
LineEnd MostUsedLineEnd(std::string_view text, LineEnd fallback) {
  std::size_t crLf = 0, lf = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    ++(at > 0 && text[at - 1] == '\r' ? crLf : lf);
  }
  if (crLf == lf) return fallback;
  return crLf > lf ? LineEnd::CrLf : LineEnd::Lf;
}

std::string WithLfEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", from)) {
    out.append(text, from, at - from);
    // Skips the CR alone, so the LF starts the next piece copied: "a\r\nb" gives "a", then "\nb".
    from = at + 1;
  }
  out.append(text, from);
  return out;
}

std::string WithLineEnds(std::string_view text, LineEnd end) {
  if (end == LineEnd::Lf) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  std::size_t from = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', from)) {
    out.append(text, from, at - from).append("\r\n");
    from = at + 1;
  }
  out.append(text, from);
  return out;
}
