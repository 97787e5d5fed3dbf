// Expanding a template against the dictionary.
#include "host/template/ExpandTemplate.h"

#include <algorithm>
#include <cctype>

#include "host/template/TemplateParser.h"
#include "host/template/TemplateRenderer.h"

// Expansion runs in two stages: the whole template is parsed, then the result is rendered against
// the dictionary, so a parse error returns before rendering begins. The destination matters only
// through its ending, compared without regard to case ("Main.JAVA" counts), which is handed to the
// parser.
bool IsJavaDestination(std::string_view destination) {
  constexpr std::string_view kSuffix = ".java";
  if (destination.size() < kSuffix.size()) return false;
  const std::string_view tail = destination.substr(destination.size() - kSuffix.size());
  // Only the destination's side is lowered, so the suffix constant must stay in lower case.
  return std::equal(tail.begin(), tail.end(), kSuffix.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

ErrorOr<std::string> ExpandTemplate(std::string_view templateName, std::string_view text,
                                     const TemplateDictionary& dictionary,
                                     std::string_view destination,
                                     std::vector<std::uint32_t>* lineOrigins) {
  auto syntax = ParseTemplate(templateName, text, IsJavaDestination(destination));
  if (!syntax) return syntax.Error();
  return RenderTemplate(syntax.Value(), dictionary, lineOrigins);
}
