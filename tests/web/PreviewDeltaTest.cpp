// The preview's hashes, line splices and query values.
#include "host/web/PreviewDelta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/web/QueryString.h"

namespace {

// What the page does with a splice (split at '\n', put the lines in, join).
std::string Spliced(const std::string& from, const LineSplice& splice) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = from.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(from.substr(start, end - start));
  }
  // What follows the last break is a line even when empty, so "a\nb\nc\n" has four lines and a
  // tail of 2 means "c" and the empty one.
  lines.push_back(from.substr(start));
  // The head is counted from the front and the tail from the back of the old lines, so together
  // they must not exceed their number; the old lines between them are dropped.
  std::vector<std::string> result(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(splice.head));
  result.insert(result.end(), splice.lines.begin(), splice.lines.end());
  result.insert(result.end(), lines.end() - static_cast<std::ptrdiff_t>(splice.tail), lines.end());
  std::string text;
  // Breaks go only between lines, so a final one comes back only where the last line is empty.
  for (std::size_t i = 0; i < result.size(); ++i) text += (i > 0 ? "\n" : "") + result[i];
  return text;
}

TEST(PreviewDelta, ASpliceCarriesOnlyTheChangedLinesAndRebuildsTheText) {
  const struct {
    std::string from, to;
    std::size_t head, tail;
    // An empty text is one empty line, not none: going from "x" to "" therefore carries {""},
    // while an empty list means that lines are only removed or nothing changes.
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\nc\n", "a\nB\nc\n", 1, 2, {"B"}},
      {"a\nb\nc", "a\nb\nc", 3, 0, {}},
      {"", "x", 0, 0, {"x"}},
      {"x", "", 0, 0, {""}},
      {"a\nb", "a\nb\n", 2, 0, {""}},            // a final line break added
      {"a\na\na", "a\na", 2, 0, {}},             // shared lines are not counted twice
      {"a\nb\nc", "c", 0, 1, {}},
      {"r\r\ns\r\n", "r\r\nS\r\n", 1, 1, {"S\r"}},  // CR LF lines keep their CR
  };
  for (const auto& c : cases) {
    const LineSplice splice = SpliceBetween(c.from, c.to);
    EXPECT_EQ(splice.head, c.head) << c.from << " -> " << c.to;
    EXPECT_EQ(splice.tail, c.tail) << c.from << " -> " << c.to;
    EXPECT_EQ(splice.lines, c.lines) << c.from << " -> " << c.to;
    // Applying the splice checks that the three parts work together, beyond their single values.
    EXPECT_EQ(Spliced(c.from, splice), c.to);
  }
}

// The fixed values pin the hash itself, as 16 lower-case hex digits; the last check shows that a
// change of letter case alone gives another hash.
TEST(PreviewDelta, TheHashNamesTheText) {
  EXPECT_EQ(PreviewHash(""), "cbf29ce484222325");
  EXPECT_EQ(PreviewHash("a"), "af63dc4c8601ec8c");
  EXPECT_NE(PreviewHash("Mailer"), PreviewHash("mailer"));
}

// A name without "=" has an empty value, whereas a missing name or a broken percent escape gives
// none. In "a+b%2Bc" the bare plus becomes a space and the escaped one stays a plus, giving "a
// b+c". Names must match whole, and the first of two equal names wins.
TEST(QueryString, ValuesAreFoundByNameAndDecoded) {
  const struct {
    const char* query;
    const char* name;
    std::optional<std::string> value;
  } cases[] = {
      {"file=Mailer.java&have=0123", "file", "Mailer.java"},
      {"file=Mailer.java&have=0123", "have", "0123"},
      {"file=M%C3%A4iler.java", "file", "M\xc3\xa4iler.java"},
      {"file=a+b%2Bc", "file", "a b+c"},
      {"file", "file", ""},
      {"files=x", "file", std::nullopt},
      {"", "file", std::nullopt},
      {"file=%4", "file", std::nullopt},
      {"file=%zz", "file", std::nullopt},
      {"file=a&file=b", "file", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryValue(c.query, c.name), c.value) << c.query << " " << c.name;
}

}  // namespace
