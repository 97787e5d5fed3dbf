// Splits a resource script into tokens.
#include "tools/rc/Lexer.h"

#include "tools/rc/CompileError.h"

namespace {

// Walks the source once from front to back, with m_nPos at the next character and m_nLine counting
// its line from 1. Tokenize skips blanks and comments, then picks a reader by the character it
// stands on; ReadString and ReadWord leave m_nPos just past what they read. Tokens carry copies of
// their text, so the viewed source has to live only until Tokenize returns. A fault leaves through
// Fail, which throws with the current line.
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.';
}

}  // namespace

Lexer::Lexer(std::string fileName, std::string_view source)
    : m_strFileName(std::move(fileName)), m_source(source) {}

std::vector<Token> Lexer::Tokenize() {
  std::vector<Token> tokens;
  for (;;) {
    SkipBlanksAndComments();
    if (m_nPos >= m_source.size()) {
      tokens.push_back({TokenKind::End, "", m_nLine});
      return tokens;
    }
    char c = m_source[m_nPos];
    if (c == '"') {
      tokens.push_back(ReadString());
      continue;
    }
    // A wide string, L"...", is read as any other: every text is kept in 16-bit characters.
    if (c == 'L' && m_nPos + 1 < m_source.size() && m_source[m_nPos + 1] == '"') {
      // This case has to come before the word test: L is a word character, so L"A" would otherwise
      // become the word L and a string.
      ++m_nPos;
      tokens.push_back(ReadString());
      continue;
    }
    if (IsWordChar(c)) {
      tokens.push_back(ReadWord());
      continue;
    }
    TokenKind kind;
    switch (c) {
      case ',': kind = TokenKind::Comma; break;
      case '|': kind = TokenKind::Bar; break;
      case '-': kind = TokenKind::Minus; break;
      case '#': kind = TokenKind::Hash; break;
      default:
        // Fail does not return, so kind is set whenever the push below is reached.
        Fail(std::string("unexpected character '") + c + "'");
    }
    tokens.push_back({kind, std::string(1, c), m_nLine});
    ++m_nPos;
  }
}

void Lexer::SkipBlanksAndComments() {
  while (m_nPos < m_source.size()) {
    char c = m_source[m_nPos];
    if (c == '\n') {
      ++m_nLine;
      ++m_nPos;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      ++m_nPos;
      continue;
    }
    if (m_source.substr(m_nPos, 2) == "//") {
      while (m_nPos < m_source.size() && m_source[m_nPos] != '\n') ++m_nPos;
      continue;
    }
    if (m_source.substr(m_nPos, 2) == "/*") {
      std::size_t end = m_source.find("*/", m_nPos + 2);
      // The lines inside the comment are counted after this test, so the message names the line
      // where the comment opens.
      if (end == std::string_view::npos) Fail("unterminated comment");
      for (std::size_t i = m_nPos; i < end; ++i) {
        if (m_source[i] == '\n') ++m_nLine;
      }
      m_nPos = end + 2;
      continue;
    }
    return;
  }
}

// A quoted string: "" stands for one quote; \\, \", \n, \r and \t are the usual escapes.
Token Lexer::ReadString() {
  Token token{TokenKind::String, "", m_nLine};
  ++m_nPos;
  for (;;) {
    if (m_nPos >= m_source.size() || m_source[m_nPos] == '\n') Fail("unterminated string");
    char c = m_source[m_nPos++];
    if (c == '"') {
      // "a""b" is one token with the text a"b, while "a" "b" with a blank between gives two
      // tokens.
      if (m_nPos < m_source.size() && m_source[m_nPos] == '"') {
        token.text += '"';
        ++m_nPos;
        continue;
      }
      return token;
    }
    if (c != '\\') {
      token.text += c;
      continue;
    }
    // A backslash cannot carry a string over the line end, so a token stays on one line and
    // m_nLine needs no change here.
    if (m_nPos >= m_source.size() || m_source[m_nPos] == '\n') Fail("unterminated string");
    char escape = m_source[m_nPos++];
    switch (escape) {
      case '\\': token.text += '\\'; break;
      case '"': token.text += '"'; break;
      case 'n': token.text += '\n'; break;
      case 'r': token.text += '\r'; break;
      case 't': token.text += '\t'; break;
      default:
        Fail(std::string("unknown escape '\\") + escape + "' in string");
    }
  }
}

Token Lexer::ReadWord() {
  std::size_t start = m_nPos;
  while (m_nPos < m_source.size() && IsWordChar(m_source[m_nPos])) ++m_nPos;
  return {TokenKind::Word, std::string(m_source.substr(start, m_nPos - start)), m_nLine};
}

void Lexer::Fail(const std::string& message) const {
  throw CompileError(m_strFileName, m_nLine, message);
}
