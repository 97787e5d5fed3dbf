// Writing a value as the text of a Java string literal.
#pragma once

#include <string>
#include <string_view>

// Appends value to out with quotes, backslashes and control characters escaped and every
// character beyond ASCII written as \uXXXX (a surrogate pair beyond U+FFFF). Returns false,
// leaving out in an unspecified state, when value is not valid UTF-8.
bool AppendJavaStringText(std::string& out, std::string_view value);
