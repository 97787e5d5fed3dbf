// Expanding a template against the dictionary.
#pragma once

#include <string>
#include <string_view>

#include "host/template/Expected.h"
#include "host/template/TemplateDictionary.h"

// Expands text, the template called templateName, for the file destination. Insertions
// ($$KEY$$), $$IF(A || B) / $$ELSE / $$ENDIF, $$BEGINLOOP(COUNT) / $$ENDLOOP with indexed
// names in the body, and $$// comment lines; directive lines yield nothing, line ends pass
// through. For a destination ending in ".java", a value inserted inside a string literal is
// written as string-literal text. Every fault is an error "NAME:LINE: message".
Expected<std::string> ExpandTemplate(std::string_view templateName, std::string_view text,
                                     const TemplateDictionary& dictionary,
                                     std::string_view destination);

// Whether insertions into the file destination follow Java's string-literal rule.
bool IsJavaDestination(std::string_view destination);
