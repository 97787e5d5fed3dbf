// Tests of the check of typed text: UTF-8 without NUL bytes.
#include "host/answers/InputText.h"

#include <gtest/gtest.h>

#include <optional>

#include "host/base/ShownPath.h"

TEST(InputTextTest, AcceptsUtf8AndNamesTheFirstBadByte) {
  struct Case {
    std::string text;
    std::optional<std::string> problem;
  } cases[] = {
      {"", std::nullopt},
      {"plain \t text", std::nullopt},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xa7 \xf4\x8f\xbf\xbf", std::nullopt},  // up to U+10FFFF
      {std::string("a\0b", 3), "holds a NUL byte (at byte 2)"},
      {"caf\xe9", "is not valid UTF-8 (at byte 4)"},                  // a Latin-1 byte
      {"ab\xc3", "is not valid UTF-8 (at byte 3)"},                   // cut short
      {"\xc0\xaf", "is not valid UTF-8 (at byte 1)"},                 // overlong '/'
      {"\xe0\x80\xaf", "is not valid UTF-8 (at byte 1)"},             // overlong, three bytes
      {"x\xed\xa0\x80", "is not valid UTF-8 (at byte 2)"},            // a surrogate
      {"\xf4\x90\x80\x80", "is not valid UTF-8 (at byte 1)"},         // beyond U+10FFFF
      {"\xe2\x82", "is not valid UTF-8 (at byte 1)"},                 // cut short in the middle
      {"\x80", "is not valid UTF-8 (at byte 1)"},                     // a lone continuation byte
  };
  for (const Case& c : cases) {
    const ErrorOr<void> checked = CheckInputText(c.text);
    EXPECT_EQ(checked ? std::nullopt : std::optional(checked.Error().message), c.problem) << c.text;
  }
}

TEST(InputTextTest, TypedTextShowsWhatWasTypedAndEscapesOnlyControlCharacters) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x93\xa7", "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x93\xa7"},
      {"a\\b \"q\"", "a\\b \"q\""},
      {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
      {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
      {"\xc2\x9b" "1m", "\\xc2\\x9b1m"},  // U+009B, the eight-bit control sequence introducer
      {"caf\xe9", "caf\\xe9"},
      // Cut after 200 characters, whole ones.
      {std::string(200, 'x'), std::string(200, 'x')},
      {std::string(40000, 'x'), std::string(200, 'x') + "\xe2\x80\xa6"},
      {std::string(199, 'x') + "\xe2\x82\xac\xe2\x82\xac", std::string(199, 'x') + "\xe2\x82\xac\xe2\x80\xa6"},
      {std::string(199, 'x') + "\n\n", std::string(199, 'x') + "\\n\xe2\x80\xa6"},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedText(c.text), c.shown) << c.text;
}

TEST(InputTextTest, PathsAreEscapedAsTypedTextIs) {
  for (const char* text : {"one\ntwo\r\tthree", "\x1b[2J\x7f", "\xc2\x9b" "1m", "caf\xe9/Mailer.java"}) {
    EXPECT_EQ(EscapedPath(text), TypedText(text)) << text;
  }
}
