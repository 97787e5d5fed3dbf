// What an update decides for each file from its base, the user's version and the new one.
#include "host/writing/MergePlan.h"

#include <gtest/gtest.h>

#include <optional>

#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/writing/LineEnds.h"
#include "host/writing/ProjectRecord.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

using Outcome = MergePlan::Outcome;

// Plans an update over a temporary project and checks both the decision for each file and the
// changes that follow from it. Each table row supplies up to three versions of a file: the
// recorded base goes into a map, the user's version onto the disk and the new one into the
// generated project. A version without a value is left out of its place, which is how missing,
// dropped and added files arise. The plan is built once all three are in place, and Change then
// turns it into files to write and paths to remove.
struct FileCase {
  const char* path;
  std::optional<std::string> base;    // in the record; nothing: not generated last time
  std::optional<std::string> yours;   // on disk; nothing: missing
  std::optional<std::string> theirs;  // generated now; nothing: no longer generated
  Outcome outcome;
  std::optional<std::string> after;
};

const FileCase kCases[] = {
    {"Untouched.java", "a\n", "a\n", "b\n", Outcome::Replaced, "b\n"},
    {"Edited.java", "a\n", "mine\n", "a\n", Outcome::Unchanged, "mine\n"},
    {"Both.java", "1\n2\n3\n4\n5\n", "1 mine\n2\n3\n4\n5\n", "1\n2\n3\n4\n5 new\n", Outcome::Merged,
     "1 mine\n2\n3\n4\n5 new\n"},
    {"Same.java", "1\n2\n3\n", "1\n2 mine\n3\n", "1\n2 new\n3\n", Outcome::Conflicts,
     "1\n<<<<<<< yours\n2 mine\n||||||| base\n2\n=======\n2 new\n>>>>>>> tidewell\n3\n"},
    // Line ends do not count; the result has those the file on disk has most.
    {"Lf.java", "1\r\n2\r\n3\r\n4\r\n5\r\n", "1 mine\n2\n3\n4\n5\n", "1\r\n2\r\n3\r\n4\r\n5 new\r\n", Outcome::Merged,
     "1 mine\n2\n3\n4\n5 new\n"},
    {"LfUntouched.java", "a\r\nb\r\n", "a\nb\n", "a\r\nc\r\n", Outcome::Replaced, "a\nc\n"},
    {"LfAlike.java", "a\r\n", "b\n", "b\r\n", Outcome::Unchanged, "b\n"},
    {"Mixed.java", "1\r\n2\r\n3\r\n4\r\n5\r\n", "1\r\n2 mine\n3\n4\n5\n", "1\r\n2\r\n3\r\n4\r\n5 new\r\n",
     Outcome::Merged, "1\n2 mine\n3\n4\n5 new\n"},
    {"Utf16.txt", "a\n", std::string("\xff\xfe" "a\0\n\0", 6), "b\n", Outcome::NotText,
     std::string("\xff\xfe" "a\0\n\0", 6)},
    {"Alike.java", "a\n", "b\n", "b\n", Outcome::Unchanged, "b\n"},
    {"Deleted.java", "a\n", std::nullopt, "b\n", Outcome::StaysDeleted, std::nullopt},
    {"Added.java", std::nullopt, std::nullopt, "new\n", Outcome::Added, "new\n"},
    {"Dropped.txt", "a\n", "a\n", std::nullopt, Outcome::Removed, std::nullopt},
    {"Kept.txt", "a\n", "mine\n", std::nullopt, Outcome::KeptChanged, "mine\n"},
};

class MergePlanTest : public testing::Test {
 protected:
  void Put(const std::string& path, const std::string& bytes) const { test_support::Put(m_root / path, bytes); }

  // Every file of kCases on disk and in `generated`, and the plan for them.
  MergePlan PlanOfTheCases(GeneratedProject& generated) const {
    std::map<std::string, std::string> base;
    for (const FileCase& c : kCases) {
      if (c.base) base[c.path] = *c.base;
      if (c.yours) Put(c.path, *c.yours);
      if (c.theirs) generated.files.push_back({c.path, *c.theirs, false});
    }
    return MergePlan(m_root, generated, base);
  }

  std::string Shown(const std::string& path) const { return ShownPath(m_root / path).string(); }

  test_support::TestFolder m_folder{"tidewell-merge-"};
  const fs::path m_root = m_folder.Path();
};

TEST_F(MergePlanTest, EachFileGetsItsOutcome) {
  Put(std::string(ProjectRecord::kPrevious) + "/Old.java", "from the last update\n");
  GeneratedProject generated;
  const MergePlan plan = PlanOfTheCases(generated);

  ASSERT_EQ(plan.Files().size(), std::size(kCases));
  for (const FileCase& c : kCases) {
    SCOPED_TRACE(c.path);
    const MergePlan::File* file = nullptr;
    for (const MergePlan::File& f : plan.Files()) file = f.path == c.path ? &f : file;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->outcome, c.outcome);
    EXPECT_EQ(file->after, c.after);
  }
  EXPECT_EQ(plan.Conflicts(), (std::vector<std::string>{"Same.java", "Utf16.txt"}));

  // Written: what changes on disk, the versions it replaces, the new record.
  const GeneratedProject change = plan.Change(generated, "answers\n", "old answers\n", {{"Deleted.java", "a\n"}},
                                               ProjectRecord::ReadFolder(m_root, ProjectRecord::kBase));
  std::map<std::string, std::string> files;
  for (const GeneratedFile& file : change.files) files[file.path] = file.bytes;
  for (const char* path : {"Untouched.java", "Both.java", "Same.java", "Added.java"}) EXPECT_TRUE(files.contains(path)) << path;
  for (const char* path : {"Edited.java", "Alike.java", "Deleted.java", "Kept.txt"}) EXPECT_FALSE(files.contains(path)) << path;
  EXPECT_EQ(files[".tidewell/previous/Untouched.java"], "a\n");
  EXPECT_EQ(files[".tidewell/previous/Dropped.txt"], "a\n");
  EXPECT_FALSE(files.contains(".tidewell/previous/Edited.java"));
  EXPECT_FALSE(files.contains("Utf16.txt"));
  EXPECT_EQ(files[".tidewell/new/Utf16.txt"], "b\n");
  EXPECT_EQ(change.expected.at("Utf16.txt"), std::string("\xff\xfe" "a\0\n\0", 6));
  EXPECT_EQ(files[".tidewell/base/Deleted.java"], "b\n");
  EXPECT_EQ(files[".tidewell/answers"], "answers\n");
  EXPECT_EQ(change.removals, (std::vector<std::string>{"Dropped.txt", ".tidewell/previous/Old.java"}));
}

TEST_F(MergePlanTest, TheRunCountsTheOutcomesAndNamesWhatNeedsTheUser) {
  GeneratedProject generated;
  const MergePlan plan = PlanOfTheCases(generated);
  // A file that is not text counts among the conflicts.
  EXPECT_EQ(plan.Counts(), "2 replaced, 3 merged with your edits, 2 with conflicts, 1 added, 1 removed");
  const std::vector<Message> findings = plan.Findings(true, true, [](const std::string&) { return false; });
  ASSERT_EQ(findings.size(), 3U);
  EXPECT_EQ(findings[0].kind, Message::Kind::Warning);
  EXPECT_EQ(findings[0].text, Shown("Utf16.txt") + " is not text, so it would not be merged: yours is kept, and the "
                                                   "new version would be in " + Shown(".tidewell/new/Utf16.txt"));
  EXPECT_EQ(findings[1].kind, Message::Kind::Note);
  EXPECT_EQ(findings[1].text, Shown("Deleted.java") + " stays deleted (you removed it); the new answers' version is in " +
                                  Shown(".tidewell/base/Deleted.java"));
  // What stopped generating a file the user changed.
  const struct {
    bool answersChanged, listed;
    const char* cause;
  } causes[] = {{false, true, "the templates"},
                {true, true, "the new answers"},
                {true, false, "the new answers and the templates"}};
  for (const auto& c : causes) {
    const auto listed = [&](const std::string& path) { return path == "Kept.txt" && c.listed; };
    EXPECT_EQ(plan.Findings(false, c.answersChanged, listed)[2].text,
              "kept " + Shown("Kept.txt") + ": " + c.cause + " no longer generate it, but you changed it");
  }
  EXPECT_EQ(plan.ConflictWarnings(false),
            std::vector<std::string>{Shown("Same.java") + ": has conflicts: you and the new answers changed the same "
                                                          "lines (marked <<<<<<< yours and >>>>>>> tidewell)"});
  ASSERT_TRUE(plan.ResolvingNote(true));
  EXPECT_NE(plan.ResolvingNote(true)->find("git mergetool"), std::string::npos);
  EXPECT_EQ(plan.ResolvingNote(false)->find("git mergetool"), std::string::npos);

  // Without conflict markers there is nothing to resolve; without changes, nothing to count.
  Put("Only.java", "mine\n");
  const MergePlan quiet(m_root, GeneratedProject{{}, {{"Only.java", "a\n", false}}, {}}, {{"Only.java", "a\n"}});
  EXPECT_EQ(quiet.Counts(), "");
  EXPECT_FALSE(quiet.ResolvingNote(true));
}

TEST_F(MergePlanTest, DiffShowsChangesOnly) {
  // The generator's text equals the base here, so the user's edit is no change of this update and
  // stays out of the diff.
  Put("Edited.java", "mine\n");
  Put("Old.txt", "a\n");
  const GeneratedProject generated{{}, {{"Edited.java", "a\n", false}, {"New.java", "n\n", false}}, {}};
  const MergePlan plan(m_root, generated, {{"Edited.java", "a\n"}, {"Old.txt", "a\n"}});
  EXPECT_EQ(plan.Diff(),
            "diff --git a/New.java b/New.java\nnew file mode 100644\n--- /dev/null\n"
            "+++ b/New.java\n@@ -0,0 +1 @@\n+n\n"
            "diff --git a/Old.txt b/Old.txt\ndeleted file mode 100644\n--- a/Old.txt\n"
            "+++ /dev/null\n@@ -1 +0,0 @@\n-a\n");
}

TEST_F(MergePlanTest, LinksInTheProjectAreRefused) {
  fs::create_symlink("/etc/hostname", m_root / "Mailer.java");
  const GeneratedProject generated{{}, {{"Mailer.java", "a\n", false}}, {}};
  // The constructor itself throws, so no plan exists from which a change could be made.
  EXPECT_THROW(MergePlan(m_root, generated, {{"Mailer.java", "a\n"}}), HostError);
}

// Every CR LF, and only that, is read as LF; every LF is written as the end asked for.
TEST(LineEndsTest, ConvertsEachLineEndAndNothingElse) {
  struct Case {
    const char* text;
    const char* lf;
    const char* crLf;
  };
  for (const Case& c : {Case{"", "", ""}, Case{"a", "a", "a"}, Case{"a\r\nb\r\n", "a\nb\n", "a\r\nb\r\n"},
                        Case{"a\nb", "a\nb", "a\r\nb"}, Case{"\r\r\n\r", "\r\n\r", "\r\r\n\r"},
                        Case{"\n\n", "\n\n", "\r\n\r\n"}}) {
    EXPECT_EQ(WithLfEnds(c.text), c.lf) << c.text;
    EXPECT_EQ(WithLineEnds(WithLfEnds(c.text), LineEnd::CrLf), c.crLf) << c.text;
    EXPECT_EQ(WithLineEnds(c.text, LineEnd::Lf), c.text);
  }
}

// Text is UTF-8 without a NUL, wherever in the file (and in its blocks of eight) the fault lies.
TEST(MergePlanIsText, TextIsUtf8WithoutANul) {
  using namespace std::string_literals;
  const std::string ascii = "abcdefghijklmnop";  // two blocks of eight
  const struct {
    std::string bytes;
    bool text;
  } cases[] = {
      {"", true},
      {ascii, true},
      {ascii + "\xc3\xa9" + ascii, true},            // é after the blocks
      {"abcdefg\xc3\xa9" + ascii, true},              // é across a block's end
      {"abcdefg\xe2\x82\xac", true},                  // a three-byte sequence at the end
      {"abcdefghi\0jk"s + ascii, false},             // a NUL in the second block
      {ascii + "\0"s, false},                         // a NUL after the last block
      {"abcdefghijklmn\x80p", false},                // a continuation byte alone
      {ascii + "\xc3", false},                         // a sequence cut at the end
      {"abc\xff" + ascii, false},
  };
  for (const auto& c : cases) EXPECT_EQ(MergePlan::IsText(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

}  // namespace
