// Writing a value as the text of a Java string literal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The two lengths of a Java string that javac limits.
struct JavaStringLength {
  std::size_t bytes = 0;  // in modified UTF-8, as the class file stores it
  std::size_t units = 0;  // UTF-16 code units, as a String counts its length

  JavaStringLength& operator+=(const JavaStringLength& other) {
    bytes += other.bytes;
    units += other.units;
    return *this;
  }
};

// Appends value to out with quotes, backslashes and control characters escaped and every
// character beyond ASCII written as \uXXXX (a surrogate pair beyond U+FFFF). Returns the length
// of value as javac stores the constant; nothing, leaving out in an unspecified state, when
// value is not valid UTF-8.
std::optional<JavaStringLength> AppendJavaStringText(std::string& out, std::string_view value);

// What AppendJavaStringText returns for value, without writing anything.
std::optional<JavaStringLength> JavaStringTextLength(std::string_view value);

// The length in modified UTF-8 of the UTF-16 code unit `unit`.
constexpr std::size_t ModifiedUtf8Length(std::uint32_t unit) {
  return unit >= 0x01 && unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}
