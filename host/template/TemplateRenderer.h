// Renders a template's syntax tree against a dictionary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/base/Failure.h"
#include "host/template/TemplateDictionary.h"
#include "host/template/TemplateSyntax.h"

// Largest loop count accepted.
inline constexpr unsigned kMaxLoopCount = 1000;
// Largest output produced; a template and values that would give more are refused.
inline constexpr std::size_t kMaxOutputBytes = std::size_t{128} << 20;
// javac's limits of a string constant, once it has joined the concatenation a literal stands in:
// at most this many bytes of modified UTF-8, and for a constant expression fewer UTF-16 units
// than the bound. A literal whose text and values give more is refused as
// InputRefused, with the key whose value made it too long.
inline constexpr std::size_t kMaxJavaStringBytes = 65535;
inline constexpr std::size_t kJavaStringUnitsBound = 65535;

// Inside a loop body, a key NAME stands for NAME_PASS, PASS counting from 0. With lineOrigins,
// also gives for each line of the output the template line it came from.
ErrorOr<std::string> RenderTemplate(const TemplateSyntax& syntax, const TemplateDictionary& dictionary,
                                     std::vector<std::uint32_t>* lineOrigins = nullptr);
