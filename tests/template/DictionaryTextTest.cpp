// Reading dictionary files of KEY=VALUE lines.
#include "host/template/DictionaryText.h"

#include <gtest/gtest.h>

namespace {

// Dictionary text is parsed into a map, or refused with a message naming the file and line. The
// first '=' splits a line, so "Title=a=b" gives the value "a=b"; blank lines are skipped, an empty
// value is kept, and a repeated key takes its last value.
TEST(DictionaryText, ReadsValuesAfterTheFirstEqualsWithEscapes) {
  const auto dictionary = ReadDictionaryText(
      "d.txt", "Root=Mailer\r\n\nTitle=a=b \"x\\\\\\ty\\n\\r\nEmpty=\nRoot=Again\nPath=C:\\\\x");
  ASSERT_TRUE(dictionary) << dictionary.Error().message;
  const TemplateDictionary expected = {
      {"Root", "Again"}, {"Title", "a=b \"x\\\ty\n\r"}, {"Empty", ""}, {"Path", "C:\\x"}};
  EXPECT_EQ(dictionary.Value(), expected);
}

TEST(DictionaryText, RefusesLinesItCannotRead) {
  const struct {
    std::string_view text;
    std::string_view message;
  } cases[] = {
      {"A=1\nno equals\n", "d.txt:2: no '=' in the line"},
      {"=1\n", "d.txt:1: empty key"},
      {"A=\\q\n", "d.txt:1: unknown escape '\\q' (use \\\\, \\n, \\r or \\t)"},
      {"A=ends\\\n", "d.txt:1: a '\\' ends the value (write \\\\ for a backslash)"},
  };
  for (const auto& c : cases) {
    const auto dictionary = ReadDictionaryText("d.txt", c.text);
    ASSERT_FALSE(dictionary) << c.text;
    EXPECT_EQ(dictionary.Error().message, c.message);
  }
}

}  // namespace
