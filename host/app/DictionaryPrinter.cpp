// Printing the template dictionary.
#include "host/app/DictionaryPrinter.h"

#include "host/template/EscapedValue.h"

std::string PrintDictionary(const TemplateDictionary& dictionary) {
  std::string out;
  // The order of the lines is the dictionary's own iteration order; the value is escaped, the key
  // is not.
  for (const auto& [key, value] : dictionary) out += key + "=" + EscapeValue(value) + "\n";
  return out;
}
