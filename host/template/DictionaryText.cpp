// Dictionaries as text: one KEY=VALUE line per entry, with \\, \n, \r and \t in values.
#include "host/template/DictionaryText.h"

#include <optional>

namespace {

std::optional<std::string> DecodeValue(std::string_view escaped) {
  std::string value;
  value.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      value += escaped[i];
      continue;
    }
    if (++i == escaped.size()) return std::nullopt;
    switch (escaped[i]) {
      case '\\': value += '\\'; break;
      case 'n': value += '\n'; break;
      case 'r': value += '\r'; break;
      case 't': value += '\t'; break;
      default: return std::nullopt;
    }
  }
  return value;
}

}  // namespace

Expected<TemplateDictionary> ReadDictionaryText(std::string_view sourceName, std::string_view text) {
  TemplateDictionary dictionary;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const auto where = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": ";
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return TemplateError{where + "no '=' in the line"};
    if (equals == 0) return TemplateError{where + "empty key"};
    auto value = DecodeValue(line.substr(equals + 1));
    if (!value) {
      return TemplateError{where + "bad escape in the value (only \\\\, \\n, \\r and \\t)"};
    }
    dictionary.insert_or_assign(std::string(line.substr(0, equals)), std::move(*value));
  }
  return dictionary;
}
