// UTF-8 text to and from the system's wide characters.
#pragma once

#include <string>
#include <string_view>

std::wstring WideText(std::string_view text);
std::string NarrowText(std::wstring_view text);
