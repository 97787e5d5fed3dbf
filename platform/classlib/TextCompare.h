// Comparisons of narrow text that ignore the case of ASCII letters.
#pragma once

#include <string_view>

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
