// Values on KEY=VALUE lines: a backslash as \\, CR as \r, LF as \n, TAB as \t, so a value stays
// on its line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string EscapeValue(std::string_view value);

// Appends the decoded `escaped` to `out`; what is wrong with it, or nothing.
std::optional<std::string> UnescapeValue(std::string_view escaped, std::string& out);
