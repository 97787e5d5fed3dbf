// tw_expand TEMPLATE_FILE DICTIONARY_FILE DESTINATION_NAME: expands one template file against a
// dictionary file of KEY=VALUE lines and writes the result to standard output.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "host/template/DictionaryText.h"
#include "host/template/ExpandTemplate.h"

namespace {

// The whole file in one read of its size (more reads only if it grows meanwhile); errno tells
// why when it cannot be read.
std::optional<std::string> ReadFile(const char* path) {
  const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  std::string contents;
  // One byte more than the size, so that the read that finds the end needs no growing.
  if (fstat(descriptor, &status) == 0 && status.st_size > 0) contents.resize(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == contents.size()) contents.resize(contents.size() + 65536);
    const ssize_t got = read(descriptor, contents.data() + filled, contents.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const int error = errno;
      close(descriptor);
      if (got < 0) {
        errno = error;
        return std::nullopt;
      }
      contents.resize(filled);
      return contents;
    }
    filled += static_cast<std::size_t>(got);
  }
}

// Writes all of text to standard output.
bool WriteOut(std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = write(STDOUT_FILENO, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// The text of the template file: mapped when it is a regular file that is not empty (the
// mapping lasts until the process ends), else read into storage. Nothing, with errno set, when
// it cannot be read.
std::optional<std::string_view> TemplateText(const char* path, std::string& storage) {
  const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    close(descriptor);
    if (mapped != MAP_FAILED) return std::string_view(static_cast<const char*>(mapped), size);
  } else {
    close(descriptor);
  }
  auto text = ReadFile(path);
  if (!text) return std::nullopt;
  storage = std::move(*text);
  return std::string_view(storage);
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
  std::string readTemplate;
  const auto templateText = TemplateText(argv[1], readTemplate);
  if (!templateText) return Fail(std::string("cannot read ") + argv[1] + ": " + std::strerror(errno));
  const auto dictionaryText = ReadFile(argv[2]);
  if (!dictionaryText) {
    return Fail(std::string("cannot read ") + argv[2] + ": " + std::strerror(errno));
  }
  auto dictionary = ReadDictionaryText(argv[2], *dictionaryText);
  if (!dictionary) return Fail(dictionary.Error().message);

  std::string templateName = argv[1];
  templateName = templateName.substr(templateName.find_last_of('/') + 1);
  const auto output = ExpandTemplate(templateName, *templateText, dictionary.Value(), argv[3]);
  if (!output) return Fail(output.Error().message);
  return WriteOut(output.Value()) ? 0 : Fail(std::string("cannot write the output: ") + std::strerror(errno));
}
