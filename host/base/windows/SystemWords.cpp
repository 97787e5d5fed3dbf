// The words of the Windows build: cmd's quoting, '\' in paths, a JDK by name.
#include "host/base/SystemWords.h"

#include "host/base/Utf8Path.h"

HostSystem ThisSystem() { return kWindows; }

// A file name cannot hold '"', so cmd's quotes need no escape for one.
std::string ShellQuoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string ShellWord(std::string_view word) {
  const bool safe = !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                            "0123456789_.\\:+-") == std::string_view::npos;
  return safe ? std::string(word) : ShellQuoted(word);
}

std::string SystemPathText(const std::filesystem::path& path) {
  std::filesystem::path preferred = path;
  return Utf8Text(preferred.make_preferred());
}

std::string_view JdkAdvice() {
  return "install a JDK (such as Eclipse Temurin 17 or Oracle's JDK 17) and put its bin folder on the PATH";
}
