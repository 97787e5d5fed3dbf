// The template dictionary as text: KEY=VALUE lines sorted by key in byte order.
#pragma once

#include <string>

#include "host/template/TemplateDictionary.h"

// One line per entry; in values \ is written \\, CR \r, LF \n and TAB \t.
std::string PrintDictionary(const TemplateDictionary& dictionary);
