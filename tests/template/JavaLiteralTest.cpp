// Values inserted inside Java string literals of .java destinations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/template/ExpandTemplate.h"

namespace {

// Expands small Java templates with ExpandTemplate and checks how inserted values are treated when
// the destination is a .java file. Inside a string literal a value must come out escaped; in code,
// char literals and comments it goes in unchanged. Values that are not UTF-8, insertions right
// after a backslash and constants too long for javac are refused with an error naming the template
// line and the key. The last test decodes the expanded literals again to show that the original
// value comes back.
struct LiteralCase {
  const char* what;
  std::string_view line;
  std::string value;
  std::string_view destination;
  std::string_view expected;
};

TEST(JavaLiteral, EscapesInsertionsInsideStringLiteralsOnly) {
  const LiteralCase cases[] = {
      {"quotes and backslashes", "t = \"$$T$$\";", "Say \"hi\" \\ bye", "Mailer.java",
       "t = \"Say \\\"hi\\\" \\\\ bye\";"},
      {"no way out of the literal", "f(\"$$T$$\");", "\"); System.exit(1); //", "A.java",
       "f(\"\\\"); System.exit(1); //\");"},
      {"control characters", "t = \"$$T$$\";", "a\tb\nc\rd\be\ff\x01g\x7f", "A.java",
       "t = \"a\\tb\\nc\\rd\\be\\ff\\u0001g\\u007f\";"},
      {"beyond ASCII", "t = \"$$T$$\";", "\xc3\xbc \xe2\x82\xac \xf0\x9f\x98\x80", "A.java",
       "t = \"\\u00fc \\u20ac \\ud83d\\ude00\";"},
      {"ordinary value unchanged", "t = \"$$T$$\";", "Mail To:", "A.java", "t = \"Mail To:\";"},
      {"outside a literal", "class $$T$$ {", "a\"b\\", "A.java", "class a\"b\\ {"},
      {"after the literal closed", "f(\"x\", $$T$$);", "\"", "A.java", "f(\"x\", \");"},
      {"escaped quote keeps the literal open", "t = \"a\\\"$$T$$\";", "\"", "A.java",
       "t = \"a\\\"\\\"\";"},
      {"escaped backslash ends before the quote", "t = \"a\\\\\" + $$T$$;", "\"", "A.java",
       "t = \"a\\\\\" + \";"},
      {"quote in a char literal", "c = '\"'; d = $$T$$;", "\"", "A.java", "c = '\"'; d = \";"},
      {"escaped char literal", "c = '\\''; t = \"$$T$$\";", "\"", "A.java",
       "c = '\\''; t = \"\\\"\";"},
      {"quote in a line comment", "x(); // \"$$T$$\"", "\"", "A.java", "x(); // \"\"\""},
      {"quote in a block comment", "/* \" */ $$T$$", "\"", "A.java", "/* \" */ \""},
      {"literal after a block comment", "/* x */ t = \"$$T$$\";", "\"", "A.java",
       "/* x */ t = \"\\\"\";"},
      {"a slash right after a block comment is no line comment", "/* x *// \"$$T$$\"", "\"",
       "A.java", "/* x *// \"\\\"\""},
      {"upper-case extension", "t = \"$$T$$\";", "\"", "A.JAVA", "t = \"\\\"\";"},
      {"not a Java destination", "t = \"$$T$$\";", "\"\\\t\xc3\xbc", "README.TXT",
       "t = \"\"\\\t\xc3\xbc\";"},
      {"invalid UTF-8 outside a literal", "$$T$$", "\xff", "A.java", "\xff"},
  };
  for (const auto& c : cases) {
    // The last argument decides the treatment, not the template's name: the README.TXT row uses
    // M.JAVA too and gets its value unescaped.
    const auto result = ExpandTemplate("M.JAVA", c.line, {{"T", c.value}}, c.destination);
    ASSERT_TRUE(result) << c.what << ": " << result.Error().message;
    EXPECT_EQ(result.Value(), c.expected) << c.what;
  }
}

TEST(JavaLiteral, FollowsBlockCommentsOverLines) {
  const auto result = ExpandTemplate("M.JAVA",
                                     "/* a \"\n"
                                     "$$IF(T)\n"
                                     " \" $$T$$ */ t = \"$$T$$\";\n"
                                     "$$ENDIF\n"
                                     "u = \"$$T$$\";\n",
                                     {{"T", "\""}}, "A.java");
  ASSERT_TRUE(result) << result.Error().message;
  EXPECT_EQ(result.Value(), "/* a \"\n \" \" */ t = \"\\\"\";\nu = \"\\\"\";\n");
}

TEST(JavaLiteral, RefusesValuesThatAreNotUtf8) {
  // Each value breaks UTF-8 in its own way: a byte that never occurs, a sequence cut short,
  // overlong forms of two and three bytes, the surrogate U+D800, a code above U+10FFFF, a lone
  // continuation byte and a three-byte character missing its end.
  const std::string values[] = {"\xff", "a\xc3", "\xc0\xaf", "\xe0\x80\x80", "\xed\xa0\x80",
                                "\xf4\x90\x80\x80", "\x80", "\xe2\x82"};
  for (const auto& value : values) {
    // The line before the literal makes the expected line number 2, so a count stuck at 1 would
    // show.
    const auto result = ExpandTemplate("M.JAVA", "x\nt = \"$$T$$\";\n", {{"T", value}}, "A.java");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().message, "M.JAVA:2: value of key 'T' is not valid UTF-8");
  }
}

TEST(JavaLiteral, RefusesAnInsertionRightAfterABackslash) {
  // The template holds one backslash before the key. An escaped quote placed there would read \\",
  // an escaped backslash followed by a quote that closes the literal, so the insertion is refused.
  const auto result = ExpandTemplate("M.JAVA", "t = \"\\$$T$$\";", {{"T", "\""}}, "A.java");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.Error().message,
            "M.JAVA:1: insertion of 'T' right after a backslash in a string literal");
}

// tooLongKey names the insertion that takes the text over the limit, which need not be the longest
// value.
struct LengthCase {
  const char* what;
  std::string_view text;
  TemplateDictionary dictionary;
  std::string_view tooLongKey;  // empty: the template expands
};

TEST(JavaLiteral, RefusesALiteralLongerThanJavacTakes) {
  const std::string e = "\xc3\xa9";  // two bytes in modified UTF-8, as in UTF-8
  const std::string_view euro = "\xe2\x82\xac";  // three bytes, one unit
  const std::string_view pair = "\xf0\x9f\x98\x80";  // a surrogate pair: six bytes
  // std::string's count constructor repeats a single char, so characters of several bytes need
  // this loop.
  const auto times = [](std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
  };
  // Two limits apply. A constant must stay below 65,535 UTF-16 units, and its modified UTF-8 form
  // may take at most 65,535 bytes. The pair row has 10,922 * 6 + 4 = 65,536 bytes and fails,
  // though its units are few. When + also joins other operands, only the byte limit holds and each
  // such operand adds one byte: 65,530 + 2 for " J" + 1 + 1 for " " + 1 = 65,535 passes, and one
  // more v fails.
  const LengthCase cases[] = {
      {"a value of the largest length", "t = \"$$T$$\";", {{"T", std::string(65534, 'x')}}, ""},
      {"65,535 units are one too many", "t = \"$$T$$\";", {{"T", std::string(65535, 'x')}}, "T"},
      {"one byte more", "t = \"$$T$$\";", {{"T", std::string(65536, 'x')}}, "T"},
      {"the template's text counts", "t = \"ab$$T$$\";", {{"T", std::string(65533, 'x')}}, "T"},
      {"its escapes count as what they stand for", "t = \"\\n\\u0041\\101$$T$$\";",
       {{"T", std::string(65531, 'x')}}, ""},
      {"a value beyond ASCII counts as javac stores it", "t = \"x$$T$$\";", {{"T", times(e, 32767)}}, ""},
      {"two bytes of an \\u00e9 more", "t = \"x$$T$$\";", {{"T", times(e, 32767) + e}}, "T"},
      {"65,535 bytes of three-byte characters", "t = \"$$T$$\";", {{"T", times(euro, 21845)}}, ""},
      {"a character beyond U+FFFF counts six bytes", "t = \"$$T$$\";",
       {{"T", times(pair, 10922) + "xxxx"}}, "T"},
      {"six bytes, two units", "t = \"$$T$$\";", {{"T", times(pair, 10922) + "xxx"}}, ""},
      {"a NUL counts two bytes", "t = \"$$T$$\";", {{"T", std::string(65534, '\0')}}, "T"},
      {"two insertions of one literal add up", "t = \"$$A$$ $$B$$\";",
       {{"A", std::string(40000, 'a')}, {"B", std::string(25535, 'b')}}, "B"},
      {"literals joined by + are one constant", "t = \"$$A$$\" +\n \"-$$B$$\";",
       {{"A", std::string(40000, 'a')}, {"B", std::string(25534, 'b')}}, "B"},
      {"a joined constant of 65,534 units", "t = \"$$A$$\" + \"-$$B$$\";",
       {{"A", std::string(40000, 'a')}, {"B", std::string(25533, 'b')}}, ""},
      {"each other operand holds one byte", "s(\"$$V$$ J\" + g(\"k\") + \" \" + g());",
       {{"V", std::string(65531, 'v')}}, "V"},
      {"a concatenation passed on may have 65,535 units", "s(\"$$V$$ J\" + g(\"k\") + \" \" + g());",
       {{"V", std::string(65530, 'v')}}, ""},
      {"+= joins the left side", "s += \"$$V$$\";", {{"V", std::string(65535, 'v')}}, "V"},
      {"arguments count alone", "f(\"$$A$$\", \"$$B$$\"); g(\"$$A$$\");\nh(\"$$B$$\" + (\"x\"));",
       {{"A", std::string(40000, 'a')}, {"B", std::string(40000, 'b')}}, ""},
      {"a parenthesised literal joins", "t = \"$$A$$\" + (\"$$B$$\");",
       {{"A", std::string(40000, 'a')}, {"B", std::string(40000, 'b')}}, "B"},
      {"so does a returned group", "return (\"$$A$$\" + x) + \"$$B$$\";",
       {{"A", std::string(40000, 'a')}, {"B", std::string(40000, 'b')}}, "B"},
      {"each pass of a loop has its own literal", "$$BEGINLOOP(n)\nt = \"$$A$$\";\n$$ENDLOOP\n",
       {{"n", "2"}, {"A_0", std::string(40000, 'a')}, {"A_1", std::string(65536, 'a')}}, "A_1"},
      {"outside a literal nothing counts", "class $$A$$ {}", {{"A", std::string(70000, 'a')}}, ""},
  };
  for (const auto& c : cases) {
    const auto result = ExpandTemplate("M.JAVA", c.text, c.dictionary, "A.java");
    // An accepted case has no error to look at, so the checks below are skipped.
    if (c.tooLongKey.empty()) {
      EXPECT_TRUE(result) << c.what << ": " << result.Error().message;
      continue;
    }
    ASSERT_FALSE(result) << c.what;
    EXPECT_EQ(result.Error().status, ExitStatus::InputRefused) << c.what;
    EXPECT_EQ(result.Error().key, c.tooLongKey) << c.what;
    // Only the start is compared here; the full wording is checked with the table below.
    EXPECT_TRUE(result.Error().message.starts_with("M.JAVA:")) << result.Error().message;
  }
  // All three texts get the same 65,534 characters, so the template's own text picks the message.
  // "ab" makes 65,536 bytes, "a" makes 65,535 units but still fits in bytes, and "a" + x + makes
  // 65,536 bytes as a concatenation.
  const std::pair<std::string_view, std::string_view> messages[] = {
      {"x\nt = \"ab$$T$$\";", "M.JAVA:2: value of key 'T' makes a Java string literal of 65536 bytes, more than javac's 65535"},
      {"t = \"a$$T$$\";", "M.JAVA:1: value of key 'T' makes a Java string literal of 65535 UTF-16 units, javac takes fewer than 65535"},
      {"t = \"a\" + x + \"$$T$$\";",
       "M.JAVA:1: value of key 'T' makes a Java string concatenation of 65536 bytes, more than javac's 65535"},
  };
  for (const auto& [text, message] : messages) {
    const auto refused = ExpandTemplate("M.JAVA", text, {{"T", std::string(65534, 'x')}}, "A.java");
    ASSERT_FALSE(refused) << text;
    EXPECT_EQ(refused.Error().message, message);
  }
  // The limits belong to Java destinations: the same literal with 70,000 characters expands for a
  // .txt file.
  EXPECT_TRUE(ExpandTemplate("M.TXT", "t = \"$$T$$\";", {{"T", std::string(70000, 'x')}}, "A.txt"));
}

// Reads the text of a Java string literal back as UTF-8, as javac would; false when the text
// holds a raw quote, backslash or line end, which would end or break the literal.
bool DecodeJavaLiteral(std::string_view text, std::string& decoded) {
  // Writes one code point as one to four UTF-8 bytes, six bits in each continuation byte. 0x20AC
  // gives 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2 82 AC.
  const auto appendUtf8 = [&](std::uint32_t code) {
    if (code < 0x80) {
      decoded += static_cast<char>(code);
    } else if (code < 0x800) {
      decoded += static_cast<char>(0xC0 | (code >> 6));
      decoded += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      decoded += static_cast<char>(0xE0 | (code >> 12));
      decoded += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      decoded += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      decoded += static_cast<char>(0xF0 | (code >> 18));
      decoded += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      decoded += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      decoded += static_cast<char>(0x80 | (code & 0x3F));
    }
  };
  std::uint32_t highSurrogate = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\n' || c == '\r' || static_cast<unsigned char>(c) >= 0x80) return false;
    if (c != '\\') {
      decoded += c;
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '"': decoded += '"'; break;
      case '\\': decoded += '\\'; break;
      case 't': decoded += '\t'; break;
      case 'n': decoded += '\n'; break;
      case 'r': decoded += '\r'; break;
      case 'b': decoded += '\b'; break;
      case 'f': decoded += '\f'; break;
      case 'u': {
        // i stands on the u, so the u and its four digits need five characters.
        if (text.size() - i < 5) return false;
        const auto unit = static_cast<std::uint32_t>(std::stoul(std::string(text.substr(i + 1, 4)), nullptr, 16));
        // Leaves i on the last digit; the loop's own increment steps past it.
        i += 4;
        if (unit == '"' || unit == '\\' || unit == '\n' || unit == '\r') return false;
        if (unit >= 0xD800 && unit < 0xDC00) {
          highSurrogate = unit;
          continue;
        }
        if (unit >= 0xDC00 && unit < 0xE000) {
          // Each half carries ten bits: d83d and de00 give 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600.
          appendUtf8(0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
          continue;
        }
        appendUtf8(unit);
        break;
      }
      // Octal escapes and \' are valid Java but are not accepted as output of the expansion.
      default: return false;
    }
  }
  return true;
}

TEST(JavaLiteral, EveryValueComesBackExactlyAsTyped) {
  std::string everyAscii;
  for (int c = 1; c < 0x80; ++c) everyAscii += static_cast<char>(c);
  const std::string values[] = {everyAscii, "\\u0022", "\\\\u000a", "\\", "\"\"\"",
                                "Stra\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac \xf4\x8f\xbf\xbf \xef\xbf\xbf",
                                std::string("nul\0in", 6)};
  for (const auto& value : values) {
    const auto result = ExpandTemplate("M.JAVA", "s = \"$$T$$\";", {{"T", value}}, "A.java");
    ASSERT_TRUE(result) << result.Error().message;
    const std::string& line = result.Value();
    std::string decoded;
    // Cuts off the five characters s = " in front and the two characters "; at the end.
    ASSERT_TRUE(DecodeJavaLiteral(std::string_view(line).substr(5, line.size() - 7), decoded)) << line;
    EXPECT_EQ(decoded, value) << line;
  }
}

}  // namespace
