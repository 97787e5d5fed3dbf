// The string list: adding at both ends, walking by positions and removing while walking.
#include "platform/classlib/CStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Exercises the string list through its positions: entries go in at either end, a walk starts at
// GetHeadPosition, and GetNext hands back an entry while moving the position on until it is null.
// Texts does that walk and copies the entries into a vector, so a test can compare content and
// order in one expectation. Tests build their own lists, so no state passes between them.
std::vector<std::string> Texts(const CStringList& list) {
  std::vector<std::string> texts;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) texts.push_back(list.GetNext(pos).str());
  return texts;
}

TEST(CStringList, AddsAtHeadAndTail) {
  CStringList list;
  list.AddTail("b");
  list.AddHead("a");
  const POSITION c = list.AddTail("c");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.GetAt(c), "c");
  EXPECT_EQ(list.GetTailPosition(), c);
  EXPECT_EQ(list.GetCount(), 3);
}

// The way FilterPlatforms narrows the host's list: take the next position, then remove.
TEST(CStringList, RemovingTheCurrentEntryWhileWalkingIsSafe) {
  const struct {
    std::vector<const char*> texts;
    std::vector<std::string> kept;  // entries beginning with "J"
  } cases[] = {
      {{"Win32", "Java Virtual Machine"}, {"Java Virtual Machine"}},
      {{"Java", "Win32", "Mac"}, {"Java"}},
      {{"Win32", "Mac"}, {}},
      {{"J1", "J2"}, {"J1", "J2"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    CStringList list;
    for (const char* text : c.texts) list.AddTail(text);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      // GetNext moves pos on before RemoveAt runs, so the walk does not continue from a removed
      // entry. With Java, Win32, Mac, current holds Win32 while pos already stands at Mac.
      const POSITION current = pos;
      if (list.GetNext(pos).Left(1) != "J") list.RemoveAt(current);
    }
    EXPECT_EQ(Texts(list), c.kept);
    EXPECT_EQ(list.GetCount(), int(c.kept.size()));
    EXPECT_EQ(list.GetHeadPosition() == nullptr, c.kept.empty());
    EXPECT_EQ(list.GetTailPosition() == nullptr, c.kept.empty());
  }
}

TEST(CStringList, RemoveAllEmptiesAndTheListCanBeReused) {
  CStringList list;
  list.AddTail("a");
  list.AddTail("b");
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  list.AddHead("c");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"c"}));
}

TEST(CStringList, NullPositionIsRefused) {
  CStringList list;
  // GetNext changes its argument, so the null has to sit in a variable.
  POSITION pos = nullptr;
  EXPECT_THROW(list.GetNext(pos), std::invalid_argument);
  EXPECT_THROW(list.RemoveAt(nullptr), std::invalid_argument);
}
}  // namespace
