// tw_expand TEMPLATE_FILE DICTIONARY_FILE DESTINATION_NAME: expands one template file against a
// dictionary file of KEY=VALUE lines and writes the result to standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "host/template/DictionaryText.h"
#include "host/template/ExpandTemplate.h"

namespace {

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return std::move(contents).str();
}

int Fail(const std::string& message) {
  std::cerr << "tw_expand: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    return Fail("usage: tw_expand TEMPLATE_FILE DICTIONARY_FILE DESTINATION_NAME");
  }
  const auto templateText = ReadFile(argv[1]);
  if (!templateText) return Fail(std::string("cannot read ") + argv[1] + ": " + std::strerror(errno));
  const auto dictionaryText = ReadFile(argv[2]);
  if (!dictionaryText) {
    return Fail(std::string("cannot read ") + argv[2] + ": " + std::strerror(errno));
  }
  auto dictionary = ReadDictionaryText(argv[2], *dictionaryText);
  if (!dictionary) return Fail(dictionary.ErrorMessage());

  std::string templateName = argv[1];
  templateName = templateName.substr(templateName.find_last_of('/') + 1);
  const auto output = ExpandTemplate(templateName, *templateText, dictionary.Value(), argv[3]);
  if (!output) return Fail(output.ErrorMessage());
  std::cout.write(output.Value().data(), static_cast<std::streamsize>(output.Value().size()));
  std::cout.flush();
  return std::cout ? 0 : Fail("cannot write the output");
}
