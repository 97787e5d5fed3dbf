// The three-way merge of lines, the unified diff, and the matches of lines they stand on.
#include "host/writing/Merger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/writing/LineDiff.h"

namespace {

// The bytes allocated with new and not yet freed, and the most of them at once since it was
// last set back, counted by the replaced operator new at the end of this file.
std::atomic<std::size_t> g_liveBytes{0}, g_peakBytes{0};
constexpr std::size_t kSizeHeader = alignof(std::max_align_t);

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

TEST(Merger, OnlyTheMarkerSetOfAnUpdateIsALeftoverConflict) {
  const struct {
    const char* text;
    bool markers;
  } cases[] = {
      {"Mailer\r\n=======\r\n\r\nA dialog.\r\n", false},  // a heading's underline
      {"a\n<<<<<<< yours\nb\n", false},
      {"a\n>>>>>>> tidewell\n=======\n||||||| base\n<<<<<<< yours\n", false},
      {"a\r\n<<<<<<< yours\r\nb\r\n||||||| base\r\n=======\r\nc\r\n>>>>>>> tidewell\r\n", true},
      {"Title\n=======\n<<<<<<< yours\n||||||| base\n=======\n>>>>>>> tidewell\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Merger::HasConflictMarkers(c.text), c.markers) << c.text;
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

// Random texts from a fixed seed: lines drawn from a few, so that most have equals.
class RandomText {
 public:
  explicit RandomText(unsigned seed) : m_random(seed) {}

  unsigned Below(unsigned bound) { return unsigned(m_random() % bound); }

  // From `least` to `most` lines of `kinds` kinds, each ended.
  std::vector<std::string> Lines(unsigned least, unsigned most, unsigned kinds) {
    std::vector<std::string> lines(least + Below(most - least + 1));
    for (std::string& line : lines) line = Line(kinds);
    return lines;
  }

  // `lines` with about one line in four removed, replaced or with a line put before it.
  std::vector<std::string> Edited(const std::vector<std::string>& lines, unsigned kinds) {
    std::vector<std::string> edited;
    for (const std::string& line : lines) {
      switch (Below(12)) {
        case 0: break;
        case 1: edited.push_back(Line(kinds)); break;
        case 2: edited.push_back(Line(kinds)); edited.push_back(line); break;
        default: edited.push_back(line);
      }
    }
    if (Below(4) == 0) edited.push_back(Line(kinds));
    return edited;
  }

 private:
  std::string Line(unsigned kinds) { return std::to_string(Below(kinds)) + "\n"; }

  std::mt19937 m_random;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// The length of a longest common subsequence of the lines, by the table of all prefixes.
std::size_t LongestCommon(const LineDiff::Lines& a, const LineDiff::Lines& b) {
  std::vector<std::vector<std::size_t>> longest(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      longest[i][j] = a[i - 1] == b[j - 1] ? longest[i - 1][j - 1] + 1 : std::max(longest[i - 1][j], longest[i][j - 1]);
    }
  }
  return longest[a.size()][b.size()];
}

// The lines kept: how many, after checking that each stays as an equal line and that they rise.
std::size_t CheckedKept(const LineDiff::Lines& a, const LineDiff::Lines& b, const std::vector<long>& match) {
  EXPECT_EQ(match.size(), a.size());
  std::size_t kept = 0;
  long last = -1;
  for (std::size_t i = 0; i < match.size(); ++i) {
    if (match[i] < 0) continue;
    EXPECT_GT(match[i], last) << "line " << i;
    EXPECT_LT(std::size_t(match[i]), b.size()) << "line " << i;
    if (match[i] <= last || std::size_t(match[i]) >= b.size()) return kept;
    EXPECT_EQ(a[i], b[std::size_t(match[i])]) << "line " << i;
    last = match[i];
    ++kept;
  }
  return kept;
}

TEST(LineDiff, KeepsALongestCommonSubsequence) {
  RandomText random(26);
  for (int round = 0; round < 3000; ++round) {
    std::string a = Joined(random.Lines(0, 30, 1 + round % 5)), b = Joined(random.Lines(0, 30, 1 + round % 5));
    if (round % 7 == 0 && !a.empty()) a.pop_back();  // a last line without its end
    if (round % 11 == 0 && !b.empty()) b.pop_back();
    const LineDiff::Lines aLines = LineDiff::Split(a), bLines = LineDiff::Split(b);
    SCOPED_TRACE("a:\n" + a + "\nb:\n" + b);
    EXPECT_EQ(CheckedKept(aLines, bLines, LineDiff::Matches(aLines, bLines)), LongestCommon(aLines, bLines));
    if (HasFailure()) return;
  }
}

// `before` with the unified diff applied as patch applies it; nothing where a context or removed
// line or a hunk's count does not fit.
std::optional<std::string> Applied(const std::string& before, const std::string& diff) {
  const LineDiff::Lines old = LineDiff::Split(before), patch = LineDiff::Split(diff);
  std::string after;
  std::size_t at = 0, i = 0;
  while (i < patch.size() && !patch[i].starts_with("@@ ")) ++i;
  while (i < patch.size()) {
    unsigned long oldStart = 0, oldCount = 1, newStart = 0, newCount = 1;
    const std::string header(patch[i++]);
    if (std::sscanf(header.c_str(), "@@ -%lu,%lu +", &oldStart, &oldCount) != 2) {
      if (std::sscanf(header.c_str(), "@@ -%lu +", &oldStart) != 1) return std::nullopt;
    }
    const std::string newPart = header.substr(header.find('+'));
    if (std::sscanf(newPart.c_str(), "+%lu,%lu", &newStart, &newCount) != 2 && std::sscanf(newPart.c_str(), "+%lu", &newStart) != 1) {
      return std::nullopt;
    }
    const std::size_t from = oldCount == 0 ? oldStart : oldStart - 1;
    if (from < at || from > old.size()) return std::nullopt;
    for (; at < from; ++at) after += old[at];
    unsigned long oldSeen = 0, newSeen = 0;
    for (; i < patch.size() && !patch[i].starts_with("@@ "); ++i) {
      const char sign = patch[i][0];
      std::string_view text = patch[i].substr(1);
      if (i + 1 < patch.size() && patch[i + 1].starts_with("\\ No newline at end of file")) {
        text.remove_suffix(1);
        ++i;
      }
      if (sign != '+') {
        if (at >= old.size() || old[at] != text) return std::nullopt;
        ++at, ++oldSeen;
      }
      if (sign != '-') after += text, ++newSeen;
    }
    if (oldSeen != oldCount || newSeen != newCount) return std::nullopt;
  }
  for (; at < old.size(); ++at) after += old[at];
  return after;
}

TEST(Merger, DiffAppliedToTheOldTextGivesTheNew) {
  struct DiffCase {
    const char* name;
    std::optional<std::string> before, after;
  };
  std::vector<DiffCase> cases = {
      {"a new file", std::nullopt, "a\nb\n"},
      {"a removed file", "a\nb\n", std::nullopt},
      {"emptied", "a\nb", ""},
      {"a last line end added", "a\nb", "a\nb\n"},
      {"a last line end removed", "a\nb\n", "a\nb"},
      {"the same lines moved", "a\nb\nc\nd\n", "c\nd\na\nb\n"},
  };
  RandomText random(5);
  for (int round = 0; round < 400; ++round) {
    // Small texts, and long ones whose differences pass the bound on a division's cost.
    const bool large = round % 20 == 0;
    const unsigned kinds = large ? 100 : 1 + round % 4;
    const std::vector<std::string> lines = large ? random.Lines(3000, 4000, kinds) : random.Lines(0, 40, kinds);
    std::string after = Joined(random.Edited(lines, kinds));
    if (round % 9 == 0 && !after.empty()) after.pop_back();
    cases.push_back({large ? "random, large" : "random", Joined(lines), after});
  }
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string diff = Merger::Diff("F.txt", c.before, c.after);
    const std::optional<std::string> applied = Applied(c.before.value_or(""), diff);
    ASSERT_TRUE(applied.has_value()) << c.before.value_or("") << "\nwith\n" << diff;
    EXPECT_EQ(*applied, c.after.value_or(""));
    if (c.before != c.after) continue;
    EXPECT_EQ(diff, "");
  }
}

TEST(Merger, ASideLeftAsTheBaseTakesTheOther) {
  RandomText random(7);
  for (int round = 0; round < 500; ++round) {
    const unsigned kinds = 1 + round % 6;
    const std::vector<std::string> base = round % 25 == 0 ? random.Lines(2000, 3000, kinds) : random.Lines(0, 40, kinds);
    const std::string baseText = Joined(base), yours = Joined(random.Edited(base, kinds)),
                      theirs = Joined(random.Edited(base, kinds));
    SCOPED_TRACE("base:\n" + baseText + "\nyours:\n" + yours + "\ntheirs:\n" + theirs);
    for (const auto& [side, other] : {std::pair{yours, baseText}, std::pair{baseText, theirs}, std::pair{yours, yours}}) {
      const Merger::Merged merged = Merger::MergeFile(baseText, side, other);
      EXPECT_EQ(merged.bytes, side == baseText ? other : side);
      EXPECT_FALSE(merged.conflicts);
    }
    // Edits on either side of a line both keep where it is are both taken.
    const std::vector<std::string> after = random.Lines(0, 40, kinds);
    const std::string withAfter = baseText + "anchor\n" + Joined(after);
    const Merger::Merged merged =
        Merger::MergeFile(withAfter, yours + "anchor\n" + Joined(after), baseText + "anchor\n" + Joined(random.Edited(after, kinds)));
    EXPECT_FALSE(merged.conflicts);
    EXPECT_TRUE(merged.bytes.starts_with(yours + "anchor\n"));
    if (HasFailure()) return;
  }
}

// A file of `count` lines "    statement N;" and an end.
std::string Statements(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "    statement " + std::to_string(i) + ";\n";
  return text + "}\n";
}

TEST(Merger, MergesALargeEditInSpaceLinearInTheFiles) {
  // Thousands of lines put between lines in the middle of the file, new ones or copies of its
  // own lines there (so that each has equals in the base and no path is plain), and an edit near
  // the end, against a change near the top.
  const std::string statements = Statements(200);
  const LineDiff::Lines base = LineDiff::Split(statements);
  for (const bool copies : {false, true}) {
    SCOPED_TRACE(copies ? "copied lines" : "new lines");
    std::string baseText, yours, theirs, merged;
    for (std::size_t i = 0; i < base.size(); ++i) {
      const std::string line(base[i]);
      std::string inserted;
      for (std::size_t k = 0; i >= 100 && i < 190 && k < 33; ++k) {
        inserted += copies ? std::string(base[100 + (i + 7 * k) % 90]) : "    added " + std::to_string(i * 33 + k) + ";\n";
      }
      baseText += line;
      yours += (i == 190 ? "    edited;\n" : line) + inserted;
      theirs += i == 20 ? "    changed;\n" : line;
      merged += (i == 190 ? "    edited;\n" : i == 20 ? "    changed;\n" : line) + inserted;
    }
    g_peakBytes = g_liveBytes.load();
    const std::size_t before = g_liveBytes;
    const Merger::Merged result = Merger::MergeFile(baseText, yours, theirs);
    const std::size_t peak = g_peakBytes - before, input = baseText.size() + yours.size() + theirs.size();
    EXPECT_TRUE(result.bytes == merged) << "the merge is not yours with the change near the top";
    EXPECT_FALSE(result.conflicts);
    EXPECT_LT(peak, 8 * input) << "the merge of " << input << " bytes held " << peak << " bytes at once";
  }
}

}  // namespace

// Kept out of line, so that the compiler does not see the header of each block as out of bounds.
[[gnu::noinline]] void* operator new(std::size_t size) {
  void* block = std::malloc(size + kSizeHeader);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const std::size_t live = g_liveBytes += size;
  std::size_t peak = g_peakBytes;
  while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(block) + kSizeHeader;
}

[[gnu::noinline]] void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kSizeHeader;
  g_liveBytes -= *static_cast<std::size_t*>(block);
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
