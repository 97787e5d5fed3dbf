// Checking typed text for NUL bytes and malformed UTF-8.
#include "host/answers/InputText.h"

#include "host/base/Utf8Sequence.h"

std::optional<std::string> InputTextProblem(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\0') return "holds a NUL byte (at byte " + std::to_string(i + 1) + ")";
    char32_t ch = 0;
    const std::size_t length = Utf8Sequence(text.substr(i), ch);
    if (length == 0) return "is not valid UTF-8 (at byte " + std::to_string(i + 1) + ")";
    i += length;
  }
  return std::nullopt;
}
