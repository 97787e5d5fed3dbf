// How tokens read in error messages.
#include "tools/rc/Token.h"

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::End:
      return "end of file";
    case TokenKind::String:
      return "string \"" + token.text + "\"";
    default:
      return "'" + token.text + "'";
  }
}
