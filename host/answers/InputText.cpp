// Checking typed text for NUL bytes and malformed UTF-8.
#include "host/answers/InputText.h"

#include "host/base/EscapedText.h"
#include "host/base/Utf8Sequence.h"

// Walks typed text one UTF-8 sequence at a time and refuses it at the first NUL or malformed byte;
// a second function shortens such text for messages. Positions are bytes counted from 1, so a NUL
// after "ab" is at byte 3.
ErrorOr<void> CheckInputText(std::string_view text) {
  const auto refuse = [](std::string problem) { return Failure(ExitStatus::UsageError, std::move(problem)); };
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\0') return refuse("holds a NUL byte (at byte " + std::to_string(i + 1) + ")");
    char32_t ch = 0;
    const std::size_t length = Utf8Sequence(text.substr(i), ch);
    // A length of 0 has to end the loop, since i would not move on.
    if (length == 0) return refuse("is not valid UTF-8 (at byte " + std::to_string(i + 1) + ")");
    i += length;
  }
  return {};
}

std::string TypedText(std::string_view text) { return EscapedText(text, kTypedTextShown); }
