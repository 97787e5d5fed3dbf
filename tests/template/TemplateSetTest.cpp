// The real file list, confirmation text and read-me text against the dictionaries of a run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/template/ExpandTemplate.h"
#include "host/template/FileList.h"

namespace {

std::string LoadTemplate(const std::string& name) {
  std::ifstream file(std::string(TIDEWELL_SOURCE_DIR) + "/templates/" + name, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read the template " << name;
  std::ostringstream contents;
  contents << file.rdbuf();
  return std::move(contents).str();
}

// What step 1 and the host leave for a project named Mailer of the given kind.
TemplateDictionary RunDictionary(const char* kindKey) {
  return {{"Root", "Mailer"},         {"ClassName", "Mailer"},   {kindKey, "acklak"},
          {"FrameTest", "FrameTest"}, {"DialogBase", "DialogBase"}, {"SmtpMail", "SmtpMail"},
          {"_Dialog", "_Dialog"},     {".java", ".java"},         {"PROJTYPE_JAVA", "1"}};
}

std::string Expand(const std::string& name, const TemplateDictionary& dictionary) {
  const auto result = ExpandTemplate(name, LoadTemplate(name), dictionary, "");
  EXPECT_TRUE(result) << result.ErrorMessage();
  return result ? result.Value() : std::string();
}

TEST(TemplateSet, ConfirmationListsTheClassesOfEachKind) {
  constexpr std::string_view kHead = "This Project will contain the following:\n\nThe Classes:\n"
                                     " DialogBase\n SmtpMail\n Mailer\n";
  constexpr std::string_view kFiles = "\nThe Files:\n DialogBase.java\n SmtpMail.java\n Mailer.java\n";
  const struct {
    const char* kindKey;
    std::string_view extraClasses;
  } cases[] = {
      {"Component", ""},
      {"AppletBased", ""},
      {"Main", " FrameTest\n"},
      {"Applet", " FrameTest\n Mailer_Dialog\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Expand("CONFIRM.INF", RunDictionary(c.kindKey)),
              std::string(kHead) + std::string(c.extraClasses) + std::string(kFiles))
        << c.kindKey;
  }
}

TEST(TemplateSet, FileListNamesTheFourProjectFiles) {
  for (const char* kindKey : {"Main", "Applet", "Component"}) {
    const std::string expanded = Expand("NEWPROJ.INF", RunDictionary(kindKey));
    EXPECT_TRUE(expanded.ends_with("\n\n")) << "the list ends with an empty line";
    const auto list = ReadFileList("NEWPROJ.INF", expanded);
    ASSERT_TRUE(list) << list.ErrorMessage();
    const std::pair<const char*, const char*> expected[] = {{"README.TXT", "README.TXT"},
                                                            {"DIALOGBASE.JAVA", "DialogBase.java"},
                                                            {"SMTPMAIL.JAVA", "SmtpMail.java"},
                                                            {"MAILTPLT.JAVA", "Mailer.java"}};
    ASSERT_EQ(list.Value().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      const FileListEntry& entry = list.Value()[i];
      EXPECT_EQ(entry.source, expected[i].first);
      EXPECT_EQ(entry.destination, expected[i].second);
      EXPECT_TRUE(entry.addToProject);
      EXPECT_FALSE(entry.binary || entry.hostResource || entry.newDirectory);
    }
  }
}

TEST(TemplateSet, FileListOpensWithItsSevenCommentLines) {
  const std::string text = LoadTemplate("NEWPROJ.INF");
  std::istringstream lines(text);
  std::string line;
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_TRUE(line.starts_with("$$//")) << line;
  }
  EXPECT_TRUE(text.starts_with("$$// newproj.inf = template for list of template files\n"));
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "+README.TXT\tREADME.TXT");
}

TEST(TemplateSet, ReadMeIsCopiedUnchanged) {
  const std::string text = LoadTemplate("README.TXT");
  EXPECT_TRUE(text.starts_with("This Project was created with Tidewell.\n"));
  EXPECT_EQ(Expand("README.TXT", {}), text);
}

}  // namespace
