// The check of text typed into a run (a script line, an answer): valid UTF-8 without NUL bytes.
#pragma once

#include <string>
#include <string_view>

#include "host/base/Failure.h"

// Fails (UsageError) with why `text` cannot be taken: "holds a NUL byte (at byte 3)".
ErrorOr<void> CheckInputText(std::string_view text);

// Typed text as messages show it: escaped as EscapedText escapes, and cut after its first
// kTypedTextShown characters with "\u2026".
inline constexpr std::size_t kTypedTextShown = 200;
std::string TypedText(std::string_view text);
