// Dictionaries as text: one KEY=VALUE line per entry, with \\, \n, \r and \t in values.
#include "host/template/DictionaryText.h"

#include "host/template/EscapedValue.h"
#include "host/template/TemplateFailure.h"
#include "host/template/TextLines.h"

// Builds the dictionary line by line, splitting at the first '=' and decoding the right side with
// UnescapeValue. The first bad line ends the reading with an error, and no partial dictionary is
// returned.
ErrorOr<TemplateDictionary> ReadDictionaryText(std::string_view sourceName, std::string_view text) {
  TemplateDictionary dictionary;
  TextLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (line.empty()) continue;
    const auto fail = [&](std::string_view message) {
      return TemplateFailure(sourceName, static_cast<std::uint32_t>(lines.Number()), message);
    };
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return fail("no '=' in the line");
    if (equals == 0) return fail("empty key");
    std::string value;
    if (auto problem = UnescapeValue(line.substr(equals + 1), value)) return fail(*problem);
    // The key is stored as written, without unescaping. A repeated key takes its last value: "A=1"
    // then "A=2" gives 2.
    dictionary.insert_or_assign(std::string(line.substr(0, equals)), std::move(value));
  }
  return dictionary;
}
