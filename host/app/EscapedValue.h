// Values on KEY=VALUE lines: a backslash as \\, CR as \r, LF as \n, TAB as \t, so a value stays on its line.
#pragma once

#include <string>
#include <string_view>

std::string EscapeValue(std::string_view value);
