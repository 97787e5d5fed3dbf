// Follows Java source text line by line far enough to tell whether a point of it lies inside a
// string literal. Only a block comment goes on from one line to the next.
#pragma once

#include <string_view>

class JavaLineScanner {
 public:
  // Starts the next line: literals and line comments end with the line before.
  void NextLine();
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
