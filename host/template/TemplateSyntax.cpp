// The syntax tree of a parsed template.
#include "host/template/TemplateSyntax.h"

#include "host/template/ByteSearch.h"
#include "host/template/TemplateFailure.h"

// Finds the line of an offset by counting the line ends before it, so an offset on a '\n' still
// belongs to the line it ends, and passes that number on with the template's name for error
// messages.
std::uint32_t TemplateSyntax::LineAt(std::uint32_t at) const {
  return static_cast<std::uint32_t>(1 + CountByte(text.data(), text.data() + at, '\n'));
}

Failure TemplateSyntax::ErrorAt(std::uint32_t at, std::string_view message) const {
  return ErrorAtLine(LineAt(at), message);
}

Failure TemplateSyntax::ErrorAtLine(std::uint32_t line, std::string_view message) const {
  return TemplateFailure(name, line, message);
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}
