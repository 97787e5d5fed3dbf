// Follows Java source text far enough to tell whether a point of it lies inside a string
// literal. Only the bytes that can change the state are looked at one by one.
#include "host/template/JavaLineScanner.h"

#include <cstring>

#include "host/template/ByteSearch.h"

void JavaLineScanner::Feed(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  if (at == end) return;
  if (m_bPendingHalf) {
    m_bPendingHalf = false;
    if (m_state == State::Code && *at == '/') {
      m_state = State::LineComment;
      ++at;
    } else if (m_state == State::Code && *at == '*') {
      m_state = State::BlockComment;
      ++at;
    } else if (m_state == State::BlockComment && *at == '/') {
      m_state = State::Code;
      ++at;
    }
  }
  while (at != end) {
    switch (m_state) {
      case State::Code: at = ScanCode(at, end); break;
      case State::String:
      case State::Char: at = ScanQuoted(at, end); break;
      case State::BlockComment: at = ScanBlockComment(at, end); break;
      case State::LineComment: {
        const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (newline == nullptr) return;
        at = static_cast<const char*>(newline) + 1;
        m_state = State::Code;
        break;
      }
    }
  }
}

const char* JavaLineScanner::ScanCode(const char* at, const char* end) {
  at = FindAnyOf<'"', '\'', '/'>(at, end);
  if (at == end) return end;
  const char c = *at++;
  if (c == '"') {
    m_state = State::String;
    ++m_nLiterals;
    m_pLiteral = at;
  } else if (c == '\'') {
    m_state = State::Char;
  } else if (at == end) {
    m_bPendingHalf = true;
  } else if (*at == '/') {
    m_state = State::LineComment;
    ++at;
  } else if (*at == '*') {
    m_state = State::BlockComment;  // the '*' opens it and cannot close it too
    ++at;
  }
  return at;
}

const char* JavaLineScanner::ScanQuoted(const char* at, const char* end) {
  if (m_bEscape) {
    m_bEscape = false;
    // A line end is never escaped: it ends the literal.
    if (*at != '\n') return at + 1;
  }
  at = m_state == State::String ? FindAnyOf<'"', '\\', '\n'>(at, end) : FindAnyOf<'\'', '\\', '\n'>(at, end);
  if (at == end) return end;
  if (*at == '\\') {
    m_bEscape = true;
    return at + 1;
  }
  m_state = State::Code;
  return at + 1;
}

const char* JavaLineScanner::ScanBlockComment(const char* at, const char* end) {
  for (;;) {
    const void* star = std::memchr(at, '*', static_cast<std::size_t>(end - at));
    if (star == nullptr) return end;
    at = static_cast<const char*>(star) + 1;
    if (at == end) {
      m_bPendingHalf = true;
      return end;
    }
    if (*at == '/') {
      m_state = State::Code;
      return at + 1;
    }
  }
}
