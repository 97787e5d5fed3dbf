// Follows Java source text far enough to tell whether a point of it lies inside a string
// literal. Literals, character literals and line comments end with their line; only a block
// comment goes on from one line to the next.
#pragma once

#include <cstdint>
#include <string_view>

class JavaLineScanner {
 public:
  // Feeds the next piece of the text, line ends included.
  void Feed(std::string_view text);

  bool InStringLiteral() const { return m_state == State::String; }
  // True right after a backslash inside a literal, where the next character is escaped.
  bool AfterEscape() const { return m_bEscape; }
  // Counts the string literals opened so far, so that two points in the same literal can be told
  // from points in two literals.
  std::uint32_t LiteralNumber() const { return m_nLiterals; }
  // Where the text of the open string literal starts, just after its quote.
  const char* LiteralStart() const { return m_pLiteral; }

 private:
  enum class State { Code, String, Char, LineComment, BlockComment };

  // Each consumes text from `at` in its state and returns where it stopped: at the end, or
  // just after the byte that changed the state.
  const char* ScanCode(const char* at, const char* end);
  const char* ScanQuoted(const char* at, const char* end);
  const char* ScanBlockComment(const char* at, const char* end);

  State m_state = State::Code;
  bool m_bEscape = false;
  // The piece before ended in '/' (code) or '*' (block comment), which the next piece may
  // complete to "//", "/*" or "*/".
  bool m_bPendingHalf = false;
  std::uint32_t m_nLiterals = 0;
  const char* m_pLiteral = nullptr;
};
