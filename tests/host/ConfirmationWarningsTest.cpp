// Tests of the confirmation's warnings and of finding the JDK of javac on the PATH.
#include "host/app/ConfirmationWarnings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "host/app/JdkOnPath.h"

namespace fs = std::filesystem;

namespace {

// Checks which warnings a template dictionary and a javac version lead to, and how that version is
// found from a PATH string. The first test passes the version in directly, so it needs no files.
// The JdkOnPath tests build throwaway JDK folders under a temporary root, and the last one joins
// both halves by letting ConfirmationWarnings read the real PATH variable. The texts below are
// shared by these tests.
const std::string kNoRecipient =
    "the dialog shows no To field and has no recipient, so it cannot send: include the To field, or give it an initial text";
const std::string kReadOnlyEmpty =
    "the dialog's To field is read-only and empty, so it cannot send: make it editable, or give it an initial text";
const std::string kNoApplets =
    "javac on the PATH is JDK 26, which has no java.applet (JDK 26 removed it): build this applet with JDK 25 or earlier";

// A dialog can send if the To field has a value, or if it is visible and not read-only. The Java
// warning needs both an Applet entry and version 26; 25 or an unknown version gives none. When
// both apply, the recipient warning comes first.
TEST(ConfirmationWarnings, SayWhenTheDialogCannotSendOrJavacCannotBuildTheApplet) {
  const TemplateDictionary shown = {{"FieldMailTo", "b"}, {"FieldMailToVisible", "b"}};
  const struct {
    const char* name;
    TemplateDictionary dictionary;
    std::optional<int> javac;
    std::vector<std::string> warnings;
  } cases[] = {
      {"a shown, editable, empty To field", shown, 17, {}},
      {"the person-to-person defaults: no row", {{"FieldMailTo", "b"}, {"Main", "a"}}, 17, {kNoRecipient}},
      {"hidden with a recipient", {{"FieldMailTo", "b"}, {"FieldMailToValue", "jo@example.com"}}, 17, {}},
      {"shown, read-only and empty", {{"FieldMailTo", "b"}, {"FieldMailToVisible", "b"}, {"FieldMailToReadOnly", "b"}},
       17, {kReadOnlyEmpty}},
      {"read-only with a recipient",
       {{"FieldMailTo", "b"}, {"FieldMailToVisible", "b"}, {"FieldMailToReadOnly", "b"}, {"FieldMailToValue", "x"}},
       17, {}},
      {"an applet with JDK 25", {{"FieldMailTo", "b"}, {"FieldMailToVisible", "b"}, {"Applet", "a"}}, 25, {}},
      {"an applet with JDK 26", {{"FieldMailTo", "b"}, {"FieldMailToVisible", "b"}, {"Applet", "a"}}, 26, {kNoApplets}},
      {"an applet without javac", {{"FieldMailTo", "b"}, {"FieldMailToVisible", "b"}, {"Applet", "a"}}, std::nullopt, {}},
      {"an application with JDK 26", {{"FieldMailTo", "b"}, {"FieldMailToVisible", "b"}, {"Main", "a"}}, 26, {}},
      {"both", {{"FieldMailTo", "b"}, {"Applet", "a"}}, 26, {kNoRecipient, kNoApplets}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConfirmationWarnings(c.dictionary, c.javac), c.warnings) << c.name;
  }
  EXPECT_EQ(JavacFailureCause("Mailer.java:161: error: package java.applet does not exist\n"),
            "this javac has no java.applet (JDK 26 removed it): build this applet with JDK 25 or earlier");
  // A compile error of another kind yields no cause, so it is not blamed on the JDK.
  EXPECT_EQ(JavacFailureCause("Mailer.java:3: error: ';' expected\n"), std::nullopt);
  EXPECT_EQ(WarningsBelowConfirmation({}), "");
  // Each warning brings its own leading and trailing newline, which leaves one blank line between
  // two of them.
  EXPECT_EQ(WarningsBelowConfirmation({"a", "b"}), "\nWarning: a\n\nWarning: b\n");
}

// A folder of fake JDKs: javac scripts that must never run, release files, and symlinks.
class JdkOnPath : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/tidewell-jdk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
  }
  void TearDown() override { fs::remove_all(m_root); }

  // A JDK folder with bin/javac and, unless version is empty, a release file.
  fs::path Jdk(const std::string& name, const std::string& version) {
    const fs::path home = m_root / name;
    fs::create_directories(home / "bin");
    // Exits with 99 so that running it could not supply a version; the release file is the source.
    std::ofstream(home / "bin/javac") << "#!/bin/sh\nexit 99\n";
    fs::permissions(home / "bin/javac", fs::perms::owner_all);
    // JAVA_VERSION is put on the second line, so a reader has to look past the first.
    if (!version.empty()) std::ofstream(home / "release") << "IMPLEMENTOR=\"x\"\nJAVA_VERSION=\"" << version << "\"\n";
    return home;
  }
  // A folder holding only a javac symlink to `target`.
  fs::path LinkFolder(const std::string& name, const fs::path& target) {
    fs::create_directories(m_root / name);
    fs::create_symlink(target, m_root / name / "javac");
    return m_root / name;
  }

  fs::path m_root;
};

TEST_F(JdkOnPath, FollowsJavacThroughItsSymlinksToTheReleaseFile) {
  const fs::path jdk26 = Jdk("jdk-26", "26-ea");
  const fs::path jdk17 = Jdk("jdk-17", "17.0.2");
  const fs::path jdk8 = Jdk("jdk-8", "1.8.0_392");
  const fs::path bare = Jdk("bare", "");
  // Two links deep, as /usr/bin/javac -> /etc/alternatives/javac -> the JDK.
  const fs::path alternatives = LinkFolder("alternatives", jdk26 / "bin/javac");
  // This link points at the other link, not at the JDK, so resolving one step would end in a
  // folder without a release file.
  const fs::path usrBin = LinkFolder("usr-bin", alternatives / "javac");
  const fs::path empty = m_root / "empty";
  fs::create_directories(empty);
  const struct {
    std::string path;
    std::optional<int> version;
  } cases[] = {
      {empty.string() + ":" + usrBin.string() + ":" + (jdk17 / "bin").string(), 26},
      {(jdk17 / "bin").string() + ":" + usrBin.string(), 17},
      {(jdk8 / "bin").string(), 8},
      {(bare / "bin").string(), std::nullopt},
      {empty.string(), std::nullopt},
      {"", std::nullopt},
  };
  // The first folder holding javac decides: the empty one is skipped and usr-bin gives 26, but
  // with jdk-17 in front the answer is 17. The suffix of 26-ea is ignored, and the old form
  // 1.8.0_392 means 8. Without a release file or a javac there is no version.
  for (const auto& c : cases) EXPECT_EQ(JdkFeatureVersionOnPath(c.path), c.version) << c.path;
}

TEST_F(JdkOnPath, TheWarningsReadThePath) {
  const fs::path jdk26 = Jdk("jdk-26", "26");
  const char* saved = getenv("PATH");
  // Copied before setenv, which may invalidate the pointer from getenv.
  const std::string before = saved != nullptr ? saved : "";
  setenv("PATH", (jdk26 / "bin").c_str(), 1);
  const std::vector<std::string> warnings = ConfirmationWarnings({{"FieldMailTo", "b"}, {"FieldMailToVisible", "b"}, {"Applet", "a"}});
  // Put back before the check, so later tests in the process do not see the fake JDK.
  setenv("PATH", before.c_str(), 1);
  EXPECT_EQ(warnings, std::vector<std::string>{kNoApplets});
}

}  // namespace
