// What the texts of a build say in the words of the system it runs on: which system that is,
// its shell's quoting, the separator of shown paths, how a JDK is had there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The systems, as a set of bits, so a row can say which builds have it.
enum HostSystem : unsigned { kLinux = 1u << 0, kWindows = 1u << 1 };

HostSystem ThisSystem();
// `text` quoted as one word of the system's shell: 'Write to us' for sh, "Write to us" for cmd.
std::string ShellQuoted(std::string_view text);
// `word` as one word of a command: as it stands when it holds only safe characters, else quoted.
std::string ShellWord(std::string_view word);
// The UTF-8 text of `path` with the system's own separators: "Mailer\.tidewell" on Windows.
std::string SystemPathText(const std::filesystem::path& path);
// What a person installs to have javac: "a JDK (openjdk-17-jdk-headless)".
std::string_view JdkAdvice();
