// The three-way merge of lines and the unified diff.
#include "host/writing/Merger.h"

#include <gtest/gtest.h>

namespace {

// Checks merged text and unified diffs byte for byte against literals. The merge table gives three
// versions of a file with the wanted result and whether it conflicts, and one loop runs every row
// through MergeFile. The diff test covers separate hunks, a missing last line end and equal input.
struct MergeCase {
  const char* name;
  const char* base;
  const char* yours;
  const char* theirs;
  const char* merged;
  bool conflicts;
};

// In the first row yours adds 0 at the top while theirs drops 5 and adds 7; unchanged lines lie
// between, so all of it merges. A side that removed the lines has an empty section. Text without a
// last line end gets one inside a conflict, so that each marker starts its own line.
const MergeCase kMerges[] = {
    {"apart", "1\n2\n3\n4\n5\n6\n", "0\n1\n2\n3\n4\n5\n6\n", "1\n2\n3\n4\n6\n7\n", "0\n1\n2\n3\n4\n6\n7\n", false},
    // Lines that touch are one change, as diff3 and git take them.
    {"next to each other", "1\n2\n3\n4\n", "1\n2 mine\n3\n4\n", "1\n2\n3 new\n4\n",
     "1\n<<<<<<< yours\n2 mine\n3\n||||||| base\n2\n3\n=======\n2\n3 new\n>>>>>>> tidewell\n4\n", true},
    {"the same change", "a\nb\nc\n", "a\nB\nc\n", "a\nB\nc\n", "a\nB\nc\n", false},
    {"only theirs", "a\nb\n", "a\nb\n", "x\na\nb\ny\n", "x\na\nb\ny\n", false},
    {"removed against changed", "a\nb\nc\n", "a\nc\n", "a\nB\nc\n", "a\n<<<<<<< yours\n||||||| base\nb\n=======\nB\n>>>>>>> tidewell\nc\n",
     true},
    {"no base", "", "mine\n", "new\n", "<<<<<<< yours\nmine\n||||||| base\n=======\nnew\n>>>>>>> tidewell\n", true},
    {"no last line end", "a\nb", "a\nmine", "a\nnew", "a\n<<<<<<< yours\nmine\n||||||| base\nb\n=======\nnew\n>>>>>>> tidewell\n",
     true},
    {"both add at the end", "a\n", "a\nmine\n", "a\nnew\n", "a\n<<<<<<< yours\nmine\n||||||| base\n=======\nnew\n>>>>>>> tidewell\n",
     true},
};

TEST(Merger, MergesLinesInTheDiff3Style) {
  for (const MergeCase& c : kMerges) {
    SCOPED_TRACE(c.name);
    const Merger::Merged merged = Merger::MergeFile(c.base, c.yours, c.theirs);
    EXPECT_EQ(merged.bytes, c.merged);
    EXPECT_EQ(merged.conflicts, c.conflicts);
    // The marker search has to agree with the merge's own flag, in both directions.
    EXPECT_EQ(Merger::HasConflictMarkers(merged.bytes), c.conflicts);
  }
}

TEST(Merger, DiffHunksHaveThreeLinesOfContext) {
  std::string before, after;
  for (int i = 1; i <= 20; ++i) {
    before += std::to_string(i) + "\n";
    after += (i == 2 ? "two\n" : i == 18 ? "" : std::to_string(i) + "\n");
  }
  EXPECT_EQ(Merger::Diff("F.txt", before, after),
            "diff --git a/F.txt b/F.txt\n--- a/F.txt\n+++ b/F.txt\n"
            "@@ -1,5 +1,5 @@\n 1\n-2\n+two\n 3\n 4\n 5\n"
            "@@ -15,6 +15,5 @@\n 15\n 16\n 17\n-18\n 19\n 20\n");
  EXPECT_EQ(Merger::Diff("F.txt", std::string("a\nb"), std::string("a\nc")),
            "diff --git a/F.txt b/F.txt\n--- a/F.txt\n+++ b/F.txt\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n"
            "+c\n\\ No newline at end of file\n");
  // Equal texts give an empty string, without even the file header.
  EXPECT_EQ(Merger::Diff("F.txt", std::string("a\n"), std::string("a\n")), "");
}

}  // namespace
