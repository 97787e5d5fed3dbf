// The real file list, confirmation text and read-me text against the dictionaries of a run.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/template/ExpandTemplate.h"
#include "host/template/FileList.h"
#include "platform/classlib/Resources.h"

namespace {

// Loads tidewell.awx from beside the test program, so its templates are in the resource chain.
class TemplateSet : public testing::Test {
 protected:
  // The module is loaded once for all tests of the suite. A failed ASSERT leaves only this
  // function, which is why SetUp checks the handle again before each test.
  static void SetUpTestSuite() {
    // The path comes from the running program, so the tests do not depend on the folder they are
    // started in.
    const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tidewell.awx";
    // RTLD_NOW makes an unresolved symbol fail here, with a message from dlerror, and not in the
    // middle of a test.
    s_pHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(s_pHandle, nullptr) << dlerror();
  }
  static void TearDownTestSuite() {
    if (s_pHandle) dlclose(s_pHandle);
    s_pHandle = nullptr;
  }
  void SetUp() override { ASSERT_NE(s_pHandle, nullptr) << "tidewell.awx is not loaded"; }

  static inline void* s_pHandle = nullptr;
};

// ASSERT cannot be used in a function that returns a value, so a missing resource is recorded with
// EXPECT and an empty string is returned. The result is a copy of the bytes, with the length taken
// from the resource and not from a closing zero.
std::string LoadTemplate(std::string_view name) {
  const RawResource* resource = AfxFindRawResource("TEMPLATE", name);
  EXPECT_NE(resource, nullptr) << "no TEMPLATE resource " << name;
  if (!resource) return {};
  return {reinterpret_cast<const char*>(resource->data.data()), resource->data.size()};
}

std::string LoadSourceFile(std::string_view name) {
  std::ifstream file(std::string(TIDEWELL_SOURCE_DIR) + "/templates/" + std::string(name),
                     std::ios::binary);
  EXPECT_TRUE(file) << "cannot read templates/" << name;
  std::ostringstream contents;
  contents << file.rdbuf();
  return std::move(contents).str();
}

// The text must have bare LF ends: "a\nb" becomes "a\r\nb", but a CR LF already there would become
// CR CR LF.
std::string WithCrLf(std::string_view text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

// What step 1 and the host leave for a project named Mailer of the given kind.
TemplateDictionary RunDictionary(const char* kindKey) {
  // The kind is told by which key is present, since its value is the same for all kinds.
  return {{"Root", "Mailer"},         {"ClassName", "Mailer"},   {kindKey, "acklak"},
          {"FrameTest", "FrameTest"}, {"DialogBase", "DialogBase"}, {"SmtpMail", "SmtpMail"},
          {"_Dialog", "_Dialog"},     {".java", ".java"},         {"PROJTYPE_JAVA", "1"}};
}

// A failed expansion is recorded with its message and gives an empty string, so the caller's
// comparison then fails as well. The error is read only when there is one.
std::string Expand(std::string_view name, const TemplateDictionary& dictionary) {
  const auto result = ExpandTemplate(name, LoadTemplate(name), dictionary, "");
  EXPECT_TRUE(result) << result.Error().message;
  return result ? result.Value() : std::string();
}

TEST_F(TemplateSet, ConfirmationListsTheClassesOfEachKind) {
  // The expected text is put together from this head, the classes that a kind adds, and the file
  // list. The file list is the same for all four kinds: FrameTest and Mailer_Dialog appear as
  // classes but never as files of their own.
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
              WithCrLf(std::string(kHead) + std::string(c.extraClasses) + std::string(kFiles)))
        << c.kindKey;
  }
}

TEST_F(TemplateSet, FileListNamesTheFourProjectFiles) {
  for (const char* kindKey : {"Main", "Applet", "Component"}) {
    const std::string expanded = Expand("NEWPROJ.INF", RunDictionary(kindKey));
    // Two line ends in a row mean that the last entry's line is closed and an empty line follows
    // it.
    EXPECT_TRUE(expanded.ends_with("\r\n\r\n")) << "the list ends with an empty line";
    const auto list = ReadFileList("NEWPROJ.INF", expanded);
    ASSERT_TRUE(list) << list.Error().message;
    // Sources are upper-case resource names and destinations are the names on disk. MAILTPLT.JAVA
    // is the one whose destination takes the project's name, Mailer.
    const std::pair<const char*, const char*> expected[] = {{"README.TXT", "README.TXT"},
                                                            {"DIALOGBASE.JAVA", "DialogBase.java"},
                                                            {"SMTPMAIL.JAVA", "SmtpMail.java"},
                                                            {"MAILTPLT.JAVA", "Mailer.java"}};
    // The loop below indexes the list by the expected count, so a shorter list has to stop the
    // test here.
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

TEST_F(TemplateSet, FileListOpensWithItsSevenCommentLines) {
  // This reads the template before expansion, while its comment lines are still there. getline
  // removes only the LF, so the expected lines keep their CR.
  std::istringstream lines(LoadTemplate("NEWPROJ.INF"));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "$$// newproj.inf = template for list of template files\r");
  // The first comment line has been read already, so counting starts at 1 and six more make seven.
  for (int i = 1; i < 7; ++i) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_TRUE(line.starts_with("$$//")) << line;
  }
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "+README.TXT\tREADME.TXT\r");
}

// README.TXT describes the project it sits in: its kind, classes, how to build, run or include it.
TEST_F(TemplateSet, ReadMeDescribesThisProject) {
  // The search is case-sensitive, which is why Main bars both "applet" and "Applet". Phrases with
  // line ends around them must fill a whole line, so Applet bars only the command line "java
  // Mailer", while the two module kinds bar those words anywhere.
  const struct {
    const char* kindKey;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  } cases[] = {
      {"Main",
       {"Mailer is a standalone application", "Mailer: the mail dialog, with main", "FrameTest: the test frame",
        "\r\n    java Mailer\r\n"},
       {"applet", "Applet", "Mailer_Dialog", "module", "custom fields"}},
      {"Applet",
       {"Mailer is an applet", "Mailer_Dialog: the mail dialog", "Mailer: the applet", "JDK 26 removed",
        "new Mailer().init();", "<applet code=\"Mailer.class\""},
       {"with main", "appletviewer", "module", "\r\n    java Mailer\r\n"}},
      {"AppletBased",
       {"module to be included in an applet", "    Mailer dialog = new Mailer(frame);\r\n    dialog.show();\r\n",
        "\"Message sent.\""},
       {"FrameTest", "Mailer_Dialog", "JDK 26", "java Mailer"}},
      {"Component",
       {"module to be included in an application", "    Mailer dialog = new Mailer(frame);\r\n"},
       {"FrameTest", "Mailer_Dialog", "JDK 26", "java Mailer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kindKey);
    TemplateDictionary dictionary = RunDictionary(c.kindKey);
    dictionary.insert({{"Title", "Brindle"}, {"MessageSent", "Message sent."}, {"TransmitFailMsg", "Mail failed."}});
    const std::string text = Expand("README.TXT", dictionary);
    EXPECT_TRUE(text.starts_with("This Project was created with Tidewell.\r\n"));
    for (const char* phrase : c.present) EXPECT_NE(text.find(phrase), std::string::npos) << phrase << " in\n" << text;
    for (const char* phrase : c.absent) EXPECT_EQ(text.find(phrase), std::string::npos) << phrase << " in\n" << text;
    EXPECT_NE(text.find("proxySmtpTimeout"), std::string::npos);
    // The dictionary has no Retry key here, and the text then has to say that mail is not retried.
    // The next test sets Retry and expects the opposite.
    EXPECT_NE(text.find("is not retried"), std::string::npos);
  }
}

// The road of one run: the chosen host, the retry interval and the custom fields in their order.
TEST_F(TemplateSet, ReadMeNamesTheHostTheRetryAndTheCustomFields) {
  TemplateDictionary dictionary = RunDictionary("Applet");
  // Fields are numbered from 0, so a count of 2 goes with the suffixes _0 and _1. FieldVisible_1
  // is left out on purpose: its absence is what makes Build a field that is not shown.
  dictionary.insert({{"Title", "Brindle"},
                     {"MessageSent", "Message sent."},
                     {"TransmitFailMsg", "Mail failed."},
                     {"FieldHostValue", "smtp.example.org"},
                     {"Retry", "5"},
                     {"nField", "2"},
                     {"Field_0", "Field_0"},
                     {"FieldVisible_0", "FieldVisible_0"},
                     {"FieldLabel_0", "Product:"},
                     {"Field_1", "Field_1"},
                     {"FieldLabel_1", "Build:"}});
  const std::string text = Expand("README.TXT", dictionary);
  // The Product and Build lines are one phrase, because adjacent literals join. It is found only
  // if the fields stand in this order with nothing between them.
  for (const char* phrase : {"The SMTP host field starts with smtp.example.org.", "retry interval is 5 minutes",
                             "A 5xx reply is a refusal for good", "    Product: (shown)\r\n"
                             "    Build: (not shown: its initial text is sent)\r\n"}) {
    EXPECT_NE(text.find(phrase), std::string::npos) << phrase << " in\n" << text;
  }
  EXPECT_EQ(text.find("is not retried"), std::string::npos);
}

// The resource is the file with CR LF after every line, the last included, and no zero byte.
TEST_F(TemplateSet, ResourcesHoldTheFilesWithCrLfLineEnds) {
  for (const char* name : {"NEWPROJ.INF", "CONFIRM.INF", "README.TXT"}) {
    const std::string resource = LoadTemplate(name);
    // Comparing whole contents against the source file catches a resource built from an older copy
    // of the template as well as a wrong line end.
    EXPECT_EQ(resource, WithCrLf(LoadSourceFile(name))) << name;
    // The comparison above would also pass if the source lacked its last line end, since WithCrLf
    // adds none, so the ending is checked separately.
    EXPECT_TRUE(resource.ends_with("\r\n")) << name;
    EXPECT_EQ(resource.find('\0'), std::string::npos) << name;
  }
}

}  // namespace
