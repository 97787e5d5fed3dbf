// The dictionary that templates are expanded against: key text to value text.
#pragma once

#include <functional>
#include <map>
#include <string>

using TemplateDictionary = std::map<std::string, std::string, std::less<>>;
