// The pieces a resource script is made of.
#pragma once

#include <string>

enum class TokenKind { Word, String, Comma, Bar, Minus, Hash, End };

struct Token {
  TokenKind kind;
  std::string text;  // a word as written; a string's contents with its escapes resolved
  int line;
};

// How a token reads in an error message.
std::string Describe(const Token& token);
