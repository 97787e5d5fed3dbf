// Script texts are UTF-8; the string table keeps 16-bit characters.
#pragma once

#include <string>
#include <string_view>

// False when `text` is not well-formed UTF-8.
bool Utf8ToUtf16(std::string_view text, std::u16string& wide);
