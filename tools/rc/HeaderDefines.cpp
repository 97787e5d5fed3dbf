// The names a resource script may use for numbers: the #define lines of its header.
#include "tools/rc/HeaderDefines.h"

#include <sstream>

#include "tools/rc/CompileError.h"
#include "tools/rc/Number.h"

namespace {

// Turns the #define lines of a header into a table of numbers by name. Read goes through the text
// line by line, cuts // comments with StripComment and adds each definition to m_values, so names
// from several calls gather in one table. Find then looks a name up and gives nothing for an
// unknown one.
std::string StripComment(const std::string& line) {
  std::size_t comment = line.find("//");
  return comment == std::string::npos ? line : line.substr(0, comment);
}

}  // namespace

void HeaderDefines::Read(const std::string& fileName, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::istringstream words(StripComment(line));
    std::string directive;
    if (!(words >> directive)) continue;
    if (directive == "#pragma") {
      std::string what;
      if (words >> what && what == "once") continue;
      throw CompileError(fileName, lineNumber, "unknown #pragma");
    }
    if (directive != "#define") {
      throw CompileError(fileName, lineNumber, "unknown statement '" + directive + "'");
    }
    std::string name, value, extra;
    if (!(words >> name >> value)) {
      throw CompileError(fileName, lineNumber, "#define needs a name and a number");
    }
    if (words >> extra) {
      throw CompileError(fileName, lineNumber, "unexpected '" + extra + "' after #define");
    }
    // ParseNumber takes no sign, so it is cut off first: -1 is read as 1 and negated, while --1
    // leaves -1 and fails.
    bool negative = value.starts_with('-');
    std::optional<std::int64_t> number = ParseNumber(negative ? value.substr(1) : value);
    if (!number) throw CompileError(fileName, lineNumber, "bad number '" + value + "'");
    // emplace leaves an existing entry alone and reports it, so a repeated name fails even with
    // the same number.
    if (!m_values.emplace(name, negative ? -*number : *number).second) {
      throw CompileError(fileName, lineNumber, "'" + name + "' is defined twice");
    }
  }
}

std::optional<std::int64_t> HeaderDefines::Find(const std::string& name) const {
  auto found = m_values.find(name);
  if (found == m_values.end()) return std::nullopt;
  return found->second;
}
