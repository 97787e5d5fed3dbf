// Fuzzes template expansion: the input gives the destination kind, the template text and the
// dictionary; every input must expand or fail with a located error, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/template/ExpandTemplate.h"
#include "host/template/FileList.h"

// Input: one byte choosing the destination (odd: a .java file), then the template text, then
// dictionary entries KEY=VALUE, the parts separated by zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view destination = (data[0] & 1) ? "Mailer.java" : "README.TXT";
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t end = rest.find('\0');
  const std::string_view text = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);

  TemplateDictionary dictionary;
  while (!rest.empty()) {
    const std::size_t next = rest.find('\0');
    const std::string_view entry = rest.substr(0, next);
    rest.remove_prefix(next == std::string_view::npos ? rest.size() : next + 1);
    const std::size_t equals = entry.find('=');
    dictionary.insert_or_assign(std::string(entry.substr(0, equals)),
                                equals == std::string_view::npos ? std::string()
                                                                 : std::string(entry.substr(equals + 1)));
  }

  const auto result = ExpandTemplate("FUZZ.INF", text, dictionary, destination);
  if (!result) {
    // Every error is located: "FUZZ.INF:LINE: message".
    if (!result.Error().message.starts_with("FUZZ.INF:")) std::abort();
    return 0;
  }
  const auto list = ReadFileList("FUZZ.INF", result.Value());
  if (list) {
    for (const FileListEntry& entry : list.Value()) {
      if (entry.destination.empty() || entry.destination.front() == '/') std::abort();
    }
  }
  return 0;
}
