// The names a resource script may use for numbers: the #define lines of its header.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class HeaderDefines {
 public:
  // Reads `#define NAME NUMBER` lines; blank lines, comments and #pragma once are allowed,
  // anything else is an error. Throws CompileError.
  void Read(const std::string& fileName, const std::string& text);

  std::optional<std::int64_t> Find(const std::string& name) const;

 private:
  std::map<std::string, std::int64_t> m_values;
};
