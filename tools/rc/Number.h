// Numbers as resource scripts and headers write them: decimal or 0x hexadecimal, with an
// optional L or U suffix.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value of a number word, or nothing when the word is not a well-formed number.
std::optional<std::int64_t> ParseNumber(std::string_view word);
