// Follows Java source text line by line far enough to tell whether a point of it lies inside a
// string literal.
#include "host/template/JavaLineScanner.h"

namespace {

// Whether c can change the state in code outside literals and comments.
constexpr bool StartsSomething(char c) { return c == '"' || c == '\'' || c == '/' || c == '*'; }

}  // namespace

void JavaLineScanner::NextLine() {
  if (m_state != State::BlockComment) m_state = State::Code;
  m_bEscape = false;
  m_cPrevious = '\0';
}

void JavaLineScanner::Feed(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (m_state == State::Code) {
      // Skip ordinary code quickly; only the last character matters for "//" and "/*".
      const std::size_t start = i;
      while (i < text.size() && !StartsSomething(text[i])) ++i;
      if (i > start) m_cPrevious = text[i - 1];
      if (i == text.size()) return;
    }
    const char c = text[i++];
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
