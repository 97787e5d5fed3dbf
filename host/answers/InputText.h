// The check of text typed into a run (a script line, an answer): valid UTF-8 without NUL bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Why `text` cannot be taken ("holds a NUL byte at byte 3"), or nothing.
std::optional<std::string> InputTextProblem(std::string_view text);
