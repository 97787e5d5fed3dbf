// Dictionaries as text: one KEY=VALUE line per entry, with \\, \n, \r and \t in values.
#pragma once

#include <string>
#include <string_view>

#include "host/base/Failure.h"
#include "host/template/TemplateDictionary.h"

// Reads KEY=VALUE lines (LF or CR LF; empty lines are skipped). The value is everything after
// the first '='. Errors name the source and the line.
ErrorOr<TemplateDictionary> ReadDictionaryText(std::string_view sourceName, std::string_view text);

