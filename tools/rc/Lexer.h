// Splits a resource script into tokens: words (names, numbers, dotted resource names),
// quoted strings, ",", "|", "-" and "#". Comments are // to the line end and /* ... */.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/rc/Token.h"

class Lexer {
 public:
  Lexer(std::string fileName, std::string_view source);

  // Every token of the source, ending with one End token; throws CompileError.
  std::vector<Token> Tokenize();

 private:
  void SkipBlanksAndComments();
  Token ReadString();
  Token ReadWord();
  [[noreturn]] void Fail(const std::string& message) const;

  std::string m_strFileName;
  std::string_view m_source;
  std::size_t m_nPos = 0;
  int m_nLine = 1;
};
