// Follows one line of Java source text far enough to tell whether a point of it lies inside a
// string literal.
#pragma once

#include <string_view>

class JavaLineScanner {
 public:
  // Feeds the next piece of the line's text.
  void Feed(std::string_view text);

  bool InStringLiteral() const { return m_state == State::String; }
  // True right after a backslash inside a literal, where the next character is escaped.
  bool AfterEscape() const { return m_bEscape; }

 private:
  enum class State { Code, String, Char, LineComment, BlockComment };

  State m_state = State::Code;
  bool m_bEscape = false;
  char m_cPrevious = '\0';
};
