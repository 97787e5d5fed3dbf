// Follows one line of Java source text far enough to tell whether a point of it lies inside a
// string literal.
#include "host/template/JavaLineScanner.h"

void JavaLineScanner::Feed(std::string_view text) {
  for (const char c : text) {
    const char previous = m_cPrevious;
    m_cPrevious = c;
    switch (m_state) {
      case State::Code:
        if (c == '"') m_state = State::String;
        if (c == '\'') m_state = State::Char;
        if (c == '/' && previous == '/') m_state = State::LineComment;
        if (c == '*' && previous == '/') {
          m_state = State::BlockComment;
          m_cPrevious = '\0';  // "/*/" does not close the comment
        }
        break;
      case State::String:
      case State::Char:
        if (m_bEscape) {
          m_bEscape = false;
          break;
        }
        if (c == '\\') {
          m_bEscape = true;
          break;
        }
        if ((m_state == State::String && c == '"') || (m_state == State::Char && c == '\'')) {
          m_state = State::Code;
          m_cPrevious = '\0';
        }
        break;
      case State::BlockComment:
        if (c == '/' && previous == '*') {
          m_state = State::Code;
          m_cPrevious = '\0';
        }
        break;
      case State::LineComment:
        return;
    }
  }
}
