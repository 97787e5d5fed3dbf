// Tests of wrapping text to a width.
#include "host/app/WrappedText.h"

#include <gtest/gtest.h>

// Checks the wrapping of one paragraph with an indent for its later lines, then of a text of
// several lines. The width includes the indent: at width 20 and indent 12, "of the" ends at column
// 18 and "project" no longer fits. A word longer than the width stands uncut on its own line.
TEST(WrappedText, BreaksParagraphsAtBlanksAndKeepsIndentedLines) {
  struct Case {
    std::string text;
    std::size_t width;
    std::size_t indent;
    std::string wrapped;
  } cases[] = {
      {"one two three", 80, 0, "one two three\n"},
      {"one two three", 7, 0, "one two\nthree\n"},
      {"one two three", 8, 2, "one two\n  three\n"},
      {"  -o DIR    Folder of the project", 20, 12, "  -o DIR    Folder\n            of the\n            project\n"},
      {"a unbreakable-long-word b", 6, 0, "a\nunbreakable-long-word\nb\n"},
      {"Zo\xc3\xab \xc3\xa9t\xc3\xa9", 7, 0, "Zo\xc3\xab \xc3\xa9t\xc3\xa9\n"},  // characters, not bytes
  };
  for (const Case& c : cases) EXPECT_EQ(WrappedParagraph(c.text, c.width, c.indent), c.wrapped) << c.text;
  // The indented cd line stays whole though it is 23 characters long, so the command can still be
  // copied.
  EXPECT_EQ(WrappedLines("Go to the folder with\n    cd some/long/folder\n\nend\n", 10),
            "Go to the\nfolder\nwith\n    cd some/long/folder\n\nend\n");
}
