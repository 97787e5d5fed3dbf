// Writes the resources of a script as a C++ source that defines one ResourceImage.
#include "tools/rc/SourceWriter.h"

#include <cstdio>
#include <filesystem>

namespace {

// US English, the language of every resource of the module.
constexpr int kLanguage = 1033;

// A narrow literal; every byte outside printable ASCII as a three-digit octal escape, which
// cannot run into the characters after it.
std::string Narrow(const std::string& text) {
  // The two UTF-8 bytes of é, C3 A9, come out as \303\251. Three digits are the most an octal
  // escape can have, so a digit following in the text stays a character of its own.
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
      continue;
    }
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
      continue;
    }
    // Room for the backslash, three digits and the terminating zero; a byte is at most 377 in
    // octal.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\%03o", c);
    out += escape;
  }
  return out + "\"";
}

// A UTF-16 literal; everything outside printable ASCII as a hexadecimal escape that ends its
// literal, so the next character cannot be read as one more digit.
std::string Wide(const std::u16string& text) {
  // The text "éa" becomes u"\x00e9" u"a", which the compiler joins again. A character beyond 16
  // bits is written as two escapes, one for each half of its surrogate pair.
  std::string out = "u\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += char(c);
      continue;
    }
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
      continue;
    }
    char escape[7];
    std::snprintf(escape, sizeof escape, "\\x%04x", unsigned(c));
    out += escape;
    out += "\" u\"";
  }
  return out + "\"";
}

// Fixed at eight digits so that the style columns line up, as in 0x50020000.
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

void WriteBytes(const std::vector<unsigned char>& bytes, std::ostream& out) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The cast makes the stream print a number; an unsigned char would be written as a character.
    // The comma after the last byte is allowed in an initializer.
    out << (i % 16 == 0 ? "\n    " : " ") << unsigned(bytes[i]) << ',';
  }
  out << '\n';
}

// C++ has no arrays of no elements: an empty table is left out and the image gets an empty span.
void OpenArray(const char* declaration, bool empty, std::ostream& out) {
  if (!empty) out << "constexpr " << declaration << "[] = {\n";
}

// Must be given the same empty flag as the matching OpenArray, or the braces of the generated
// source do not pair up.
void CloseArray(bool empty, std::ostream& out) {
  if (!empty) out << "};\n\n";
}

std::string EscapeMake(const std::string& relativeOrAbsolute) {
  std::string path = std::filesystem::absolute(relativeOrAbsolute).lexically_normal().string();
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

// Each table is written before the one that names it, since the generated source is compiled from
// top to bottom: items before dialogs, bytes before raw, and the image last. Wherever an array is
// left out for being empty, the reference to it must become {} under the same condition.
void WriteSource(const ResourceModel& model, const SourceNames& names, std::ostream& out) {
  out << "// The compiled resources of " << names.scriptName << ", written by tidewell_rc.\n"
      << "#include \"platform/classlib/Resources.h\"\n\n"
      << "namespace {\n\n";
  for (const Dialog& dialog : model.dialogs) {
    if (dialog.items.empty()) continue;
    // The id makes the array name unique, because the parser rejects a second dialog with the same
    // id.
    out << "constexpr DialogItemTemplate dialog" << dialog.id << "Items[] = {\n";
    for (const ControlItem& item : dialog.items) {
      out << "    {" << Narrow(item.windowClass) << ", " << Narrow(item.text) << ", " << item.id << ", "
          << Hex(item.style) << ", " << item.x << ", " << item.y << ", " << item.cx << ", " << item.cy
          << "},\n";
    }
    out << "};\n\n";
  }
  OpenArray("DialogTemplate dialogs", model.dialogs.empty(), out);
  for (const Dialog& dialog : model.dialogs) {
    out << "    {" << dialog.id << ", " << Hex(dialog.style) << ", " << dialog.x << ", " << dialog.y << ", "
        << dialog.cx << ", " << dialog.cy << ", " << Narrow(dialog.caption) << ", "
        << Narrow(dialog.fontName) << ", " << dialog.pointSize << ", "
        << (dialog.items.empty() ? "{}" : "dialog" + std::to_string(dialog.id) + "Items") << "},\n";
  }
  CloseArray(model.dialogs.empty(), out);
  OpenArray("StringTableEntry strings", model.strings.empty(), out);
  for (const StringEntry& entry : model.strings) {
    out << "    {" << entry.id << ", " << Wide(entry.text) << "},\n";
  }
  CloseArray(model.strings.empty(), out);
  // Named by position, as named resources all have id 0. An empty entry is skipped but still uses
  // up its index, so the numbers agree with those written in the table below.
  for (std::size_t i = 0; i < model.raw.size(); ++i) {
    if (model.raw[i].bytes.empty()) continue;
    out << "constexpr unsigned char raw" << i << "[] = {";
    WriteBytes(model.raw[i].bytes, out);
    out << "};\n\n";
  }
  OpenArray("RawResource raw", model.raw.empty(), out);
  for (std::size_t i = 0; i < model.raw.size(); ++i) {
    const RawData& data = model.raw[i];
    out << "    {" << Narrow(data.type) << ", " << Narrow(data.name) << ", " << data.numericId << ", ";
    if (data.bytes.empty()) {
      out << "{}},\n";
      continue;
    }
    out << "raw" << i << "},\n";
  }
  CloseArray(model.raw.empty(), out);
  if (model.version) {
    const Version& version = *model.version;
    OpenArray("VersionString versionStrings", version.strings.empty(), out);
    for (const auto& [key, value] : version.strings) {
      out << "    {" << Narrow(key) << ", " << Narrow(value) << "},\n";
    }
    CloseArray(version.strings.empty(), out);
    OpenArray("VersionTranslation versionTranslations", version.translations.empty(), out);
    for (const auto& [language, codePage] : version.translations) {
      out << "    {" << language << ", " << codePage << "},\n";
    }
    CloseArray(version.translations.empty(), out);
    // Writes four parts as a nested initializer: 1, 2, 0, 5 becomes {1, 2, 0, 5}.
    auto numbers = [](const std::array<std::uint16_t, 4>& parts) {
      return "{" + std::to_string(parts[0]) + ", " + std::to_string(parts[1]) + ", " +
             std::to_string(parts[2]) + ", " + std::to_string(parts[3]) + "}";
    };
    out << "constexpr VersionInfo version = {" << numbers(version.fileVersion) << ", "
        << numbers(version.productVersion) << ", " << version.fileOs << ", " << version.fileType << ", "
        << (version.strings.empty() ? "{}" : "versionStrings") << ", "
        << (version.translations.empty() ? "{}" : "versionTranslations") << "};\n\n";
  }
  // The tables stay private to the generated source, while the image is defined after the
  // namespace closes. A const object at namespace scope has internal linkage by default; the
  // extern declaration before it lets other sources link to the symbol.
  out << "}  // namespace\n\n"
      << "extern const ResourceImage " << names.symbol << ";\n"
      << "const ResourceImage " << names.symbol << " = {" << Narrow(names.moduleName) << ", " << kLanguage
      << ", " << (model.dialogs.empty() ? "{}" : "dialogs") << ", "
      << (model.strings.empty() ? "{}" : "strings") << ", " << (model.raw.empty() ? "{}" : "raw") << ", " << (model.version ? "&version" : "nullptr") << "};\n";
}

// Writes one rule: the output, a colon, the script, then the files in the order they were read. A
// file named twice in the script is listed twice.
void WriteDependencies(const ResourceModel& model, const std::string& output,
                       const std::string& script, std::ostream& out) {
  out << EscapeMake(output) << ": " << EscapeMake(script);
  // The backslash before each line break continues the rule, so every file gets a line of its own.
  for (const std::string& dependency : model.dependencies) out << " \\\n  " << EscapeMake(dependency);
  out << '\n';
}
