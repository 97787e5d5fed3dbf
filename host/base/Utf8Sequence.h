// Reading one UTF-8 sequence, strictly: the decoder of the terminal pages and the check of typed
// text agree on what is well-formed.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 sequence at the start of `text` (not empty), with its
// character in `ch`; 0 when it is malformed (overlong forms, surrogates and values beyond
// U+10FFFF included).
std::size_t Utf8Sequence(std::string_view text, char32_t& ch);
