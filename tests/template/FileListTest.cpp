// Reading the expanded file list.
#include "host/template/FileList.h"

#include <gtest/gtest.h>

namespace {

// Parses list text with ReadFileList and checks either the entries or the exact error text. An
// entry line is optional prefixes, a source name, one tab and a destination, where + adds to the
// project, = means binary, * a host resource and / a new directory. Blank lines yield no entry but
// still count, so an error names the list and the right line, numbered from the text itself or
// from a vector the caller passes.
TEST(FileList, ReadsPrefixesSourceAndDestination) {
  const auto good = ReadFileList("NEWPROJ.INF", "\r\n+README.TXT\tREADME.TXT\r\n\n"
                                                "=*LOGO.BMP\tres/logo.bmp\n"
                                                "/+=*SUB\tsub\n"
                                                "PLAIN\tMailer.java");
  ASSERT_TRUE(good) << good.Error().message;
  const auto& entries = good.Value();
  // The loop below runs to entries.size(), so a longer result must stop here before it indexes
  // past the four expected rows.
  ASSERT_EQ(entries.size(), 4u);
  const struct {
    const char* source;
    const char* destination;
    bool binary, add, host, directory;
  } expected[] = {
      {"README.TXT", "README.TXT", false, true, false, false},
      {"LOGO.BMP", "res/logo.bmp", true, false, true, false},
      {"SUB", "sub", true, true, true, true},
      {"PLAIN", "Mailer.java", false, false, false, false},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].source, expected[i].source);
    EXPECT_EQ(entries[i].destination, expected[i].destination);
    EXPECT_EQ(entries[i].binary, expected[i].binary) << i;
    EXPECT_EQ(entries[i].addToProject, expected[i].add) << i;
    EXPECT_EQ(entries[i].hostResource, expected[i].host) << i;
    EXPECT_EQ(entries[i].newDirectory, expected[i].directory) << i;
  }
}

TEST(FileList, RefusesMalformedLinesAndDestinationsOutsideTheProject) {
  const struct {
    std::string_view line;
    std::string_view message;
  } cases[] = {
      {"+README.TXT README.TXT", "L:2: no tab between source and destination"},
      {"+A\tb\tc", "L:2: more than one tab"},
      {"+=\tb", "L:2: empty source name"},
      {"+A\t", "L:2: empty destination"},
      {"+A\t/etc/passwd", "L:2: destination '/etc/passwd' is an absolute path"},
      {"+A\t..", "L:2: destination '..' leaves the project directory"},
      {"+A\tsrc/../../x", "L:2: destination 'src/../../x' leaves the project directory"},
      {"+A\ta//b", "L:2: destination 'a//b' has an empty or '.' component"},
      {"+A\tdir/", "L:2: destination 'dir/' has an empty or '.' component"},
      {"+A\t.", "L:2: destination '.' has an empty or '.' component"},
      {"+A\t..\\x", "L:2: destination '..\\x' holds a backslash"},
  };
  for (const auto& c : cases) {
    std::string text = "\n";
    text.append(c.line).append("\r\n");
    const auto list = ReadFileList("L", text);
    ASSERT_FALSE(list) << c.line;
    EXPECT_EQ(list.Error().message, c.message);
  }
}

TEST(FileList, NamesTheTemplateLineOfAFaultyEntry) {
  // One origin per text line, blank ones included: the +B line is third, so its error names 11.
  const std::vector<std::uint32_t> origins = {8, 9, 11};
  const auto list = ReadFileList("NEWPROJ.INF", "+A\ta\n\n+B\t../b\n", &origins);
  ASSERT_FALSE(list);
  EXPECT_EQ(list.Error().message, "NEWPROJ.INF:11: destination '../b' leaves the project directory");
  const auto good = ReadFileList("NEWPROJ.INF", "+A\ta\n\n+B\tb\n", &origins);
  ASSERT_TRUE(good) << good.Error().message;
  EXPECT_EQ(good.Value()[1].line, 11u);
}

}  // namespace
