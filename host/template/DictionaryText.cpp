// Dictionaries as text: one KEY=VALUE line per entry, with \\, \n, \r and \t in values.
#include "host/template/DictionaryText.h"

#include "host/template/EscapedValue.h"
#include "host/template/TextLines.h"

Expected<TemplateDictionary> ReadDictionaryText(std::string_view sourceName, std::string_view text) {
  TemplateDictionary dictionary;
  TextLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (line.empty()) continue;
    const auto where = std::string(sourceName) + ":" + std::to_string(lines.Number()) + ": ";
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return TemplateError{where + "no '=' in the line"};
    if (equals == 0) return TemplateError{where + "empty key"};
    std::string value;
    if (auto problem = UnescapeValue(line.substr(equals + 1), value)) return TemplateError{where + *problem};
    dictionary.insert_or_assign(std::string(line.substr(0, equals)), std::move(value));
  }
  return dictionary;
}
