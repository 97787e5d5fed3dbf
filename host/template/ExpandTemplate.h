// Expanding a template against the dictionary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"
#include "host/template/TemplateDictionary.h"

// Expands text, the template called templateName, for the file destination. Insertions
// ($$KEY$$), $$IF(A || B) / $$ELSE / $$ENDIF, $$BEGINLOOP(COUNT) / $$ENDLOOP with indexed
// names in the body, and $$// comment lines; directive lines yield nothing, line ends pass
// through. For a destination ending in ".java", a value inserted inside a string literal is
// written as string-literal text. Every fault is an error "NAME:LINE: message". With
// lineOrigins, also gives for each output line the template line it came from.
ErrorOr<std::string> ExpandTemplate(std::string_view templateName, std::string_view text,
                                     const TemplateDictionary& dictionary,
                                     std::string_view destination,
                                     std::vector<std::uint32_t>* lineOrigins = nullptr);

// Of a failure of ExpandTemplate for a value too long for javac (its `key` is the dictionary
// key): what the value makes, " makes a Java string literal of N bytes, more than javac's 65535";
// empty for any other failure.
std::string_view TooLongReason(const Failure& failure);

// Whether insertions into the file destination follow Java's string-literal rule.
bool IsJavaDestination(std::string_view destination);
