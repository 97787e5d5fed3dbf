// The words of the Linux build: sh's quoting, '/' in paths, Debian's JDK package.
#include "host/base/SystemWords.h"

#include "host/base/Utf8Path.h"

HostSystem ThisSystem() { return kLinux; }

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// After "./" when it begins with '-', which a command would take for an option.
std::string ShellWord(std::string_view word) {
  if (word.starts_with('-')) return ShellWord("./" + std::string(word));
  const bool safe = !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                            "0123456789_./+-") == std::string_view::npos;
  return safe ? std::string(word) : ShellQuoted(word);
}

std::string SystemPathText(const std::filesystem::path& path) { return Utf8Text(path); }

std::string_view JdkAdvice() { return "install a JDK (openjdk-17-jdk-headless)"; }
