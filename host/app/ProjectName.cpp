// The check of a project name: an ASCII Java identifier that is no keyword or literal, no name
// the generated sources give a class or use, and no name a file cannot take on Windows.
#include "host/app/ProjectName.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "host/answers/InputText.h"
#include "host/base/DeviceNames.h"
#include "host/base/Utf8Sequence.h"

namespace {

// Runs a project name through a chain of checks and returns at the first refusal, so the order of
// the checks decides which message the user reads. CheckProjectName settles the form of the name
// (not empty, ASCII, length, characters, reserved words), then CheckClash compares it with the
// generated and used Java names from JavaNames.inc. Later checks lean on earlier ones: once the
// ASCII test has passed, a byte count is a character count.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A row of the table that UseOf searches. `what` completes a sentence after "is " in CheckClash,
// so it needs its own article.
struct UsedJavaName {
  std::string_view name;
  std::string_view what;  // "a class of java.awt", for the message
};

#include "JavaNames.inc"

// What the generated sources use `name` for, or nothing.
std::optional<std::string_view> UseOf(std::string_view name) {
  // The binary search needs kUsedJavaNames sorted by `name` in byte order, where "Z" comes before
  // "a"; a row out of place could be missed.
  const auto found = std::lower_bound(std::begin(kUsedJavaNames), std::end(kUsedJavaNames), name,
                                      [](const UsedJavaName& used, std::string_view n) { return used.name < n; });
  // lower_bound gives the first row not less than `name`, which may be a different, later name,
  // hence the comparison. The end must be ruled out before `found` is read.
  if (found == std::end(kUsedJavaNames) || found->name != name) return std::nullopt;
  return found->what;
}

// Compares exactly, case included, and scans the whole table, so its rows need no order.
bool IsGeneratedClass(std::string_view name) {
  return std::find(std::begin(kGeneratedClassNames), std::end(kGeneratedClassNames), name) !=
         std::end(kGeneratedClassNames);
}

// With both ends given, std::equal is false for unequal lengths, so a mere prefix does not match.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The generated class that `name` differs from only by case, if any.
std::optional<std::string_view> GeneratedClassButForCase(std::string_view name) {
  for (const std::string_view generated : kGeneratedClassNames) {
    // The exact name is skipped: for a generated class Foo, "foo" yields "Foo" but "Foo" yields
    // nothing.
    if (generated != name && SameIgnoringCase(generated, name)) return generated;
  }
  return std::nullopt;
}

Failure Refused(std::string problem) { return Failure(ExitStatus::InputRefused, std::move(problem)); }

// Expects a name that has passed the other checks of CheckProjectName. The exact match is tried
// before the one that ignores case, so each gets its own message.
ErrorOr<void> CheckClash(std::string_view name) {
  const std::string quoted = "the project name '" + std::string(name) + "' ";
  if (IsWindowsDeviceName(name)) return Refused(quoted + "is a name that Windows reserves for a device");
  if (IsGeneratedClass(name)) return Refused(quoted + "is the name of a class the project generates");
  if (auto generated = GeneratedClassButForCase(name)) {
    return Refused(quoted + "differs from " + std::string(*generated) +
                   ", a class the project generates, only by case; their files cannot both be where file names "
                   "ignore case");
  }
  if (auto use = UseOf(name)) return Refused(quoted + "is " + std::string(*use));
  // The name itself may be free while a class derived from it is not: with a suffix "Bar", the
  // name "Foo" is refused if FooBar is generated or used.
  for (const std::string_view suffix : kGeneratedClassSuffixes) {
    const std::string derived = std::string(name) + std::string(suffix);
    if (IsGeneratedClass(derived) || UseOf(derived)) {
      return Refused(quoted + "would name its class " + derived + ", a name the generated sources use already");
    }
  }
  return {};
}

// Java's reserved keywords and literals, and the contextual keywords that break a class name
// ("var", "record", "yield", "sealed", "permits" and the lone underscore).
constexpr std::string_view kReservedWords[] = {
    "abstract", "assert",    "boolean",  "break",      "byte",      "case",      "catch",
    "char",     "class",     "const",    "continue",   "default",   "do",        "double",
    "else",     "enum",      "extends",  "final",      "finally",   "float",     "for",
    "goto",     "if",        "implements", "import",   "instanceof", "int",      "interface",
    "long",     "native",    "new",      "package",    "private",   "protected", "public",
    "return",   "short",     "static",   "strictfp",   "super",     "switch",    "synchronized",
    "this",     "throw",     "throws",   "transient",  "try",       "void",      "volatile",
    "while",    "true",      "false",    "null",       "var",       "record",    "yield",
    "sealed",   "permits",   "_",
};

// Plain ranges, unlike std::isalpha, do not depend on the locale and accept any char value.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool CanStart(char c) { return IsAsciiLetter(c) || c == '_' || c == '$'; }
bool CanFollow(char c) { return CanStart(c) || IsAsciiDigit(c); }

std::string Describe(char c) {
  if (c == ' ') return "a space";
  if (c == '/' || c == '\\') return std::string("a slash ('") + c + "')";
  if (c == '.') return "a '.'";
  // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
  // for a control character.
  if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a control character";
  return std::string("the character '") + c + "'";
}

}  // namespace

ErrorOr<void> CheckProjectName(std::string_view name) {
  if (name.empty()) return Refused("the project name is empty");
  // A name beyond ASCII: the character as typed, and where it stands counted in characters.
  std::size_t position = 1;
  // `i` counts bytes and `position` characters. For "abé" the loop stops at the two-byte é with
  // position 3. The loop header advances `position` on `continue` too.
  for (std::size_t i = 0; i < name.size(); ++position) {
    char32_t ch = 0;
    const std::size_t length = Utf8Sequence(name.substr(i), ch);
    if (length == 1) {
      ++i;
      continue;
    }
    // Takes at least one byte, so the message has something to show even for a length of 0.
    const std::string_view character = name.substr(i, std::max<std::size_t>(length, 1));
    return Refused("the project name holds '" + TypedText(character) + "' at position " + std::to_string(position) +
                   ", which is not ASCII; only letters, digits, '_' and '$' are allowed");
  }
  // A name of 100 characters passes, one of 101 is refused.
  if (name.size() > kMaxProjectNameLength) {
    return Refused("the project name is " + std::to_string(name.size()) + " characters long; at most " +
                   std::to_string(kMaxProjectNameLength) + " are allowed");
  }
  // Tested apart from the loop below, whose message says that digits are allowed and would confuse
  // here.
  if (IsAsciiDigit(name.front())) return Refused("the project name begins with a digit");
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // For "my app" the loop stops at i = 2 and reports a space at position 3.
    if (i == 0 ? CanStart(c) : CanFollow(c)) continue;
    return Refused("the project name holds " + Describe(c) + " at position " + std::to_string(i + 1) +
                   "; only letters, digits, '_' and '$' are allowed");
  }
  // Case counts, as in Java: "class" is refused here, "Class" is not.
  if (std::find(std::begin(kReservedWords), std::end(kReservedWords), name) != std::end(kReservedWords)) {
    return Refused("the project name '" + std::string(name) + "' is a reserved word of Java");
  }
  return CheckClash(name);
}
