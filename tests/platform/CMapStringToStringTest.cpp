// The dictionary's operations and their effects, and iteration in key order.
#include "platform/classlib/CMapStringToString.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
// Runs short lists of operations on a fresh map and compares each result, then the final contents,
// with what a dictionary should hold. The contents are read back by iteration into a std::map, so
// those cases test iteration as well. Two further tests cover the block size and the order in
// which keys are visited.
enum class Op { Set, Remove, Read, Lookup };

// Which fields count depends on the operation; the others are filled with false or nullptr and not
// looked at.
struct Step {
  Op op;
  const char* key;
  const char* value;      // Set: the new value; Read and Lookup: the value expected
  bool expectedResult;    // Remove and Lookup: the result expected
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::map<std::string, std::string> after;
};

// Copies the map through its iteration alone, since reading by key would add absent keys.
std::map<std::string, std::string> Contents(const CMapStringToString& map) {
  std::map<std::string, std::string> contents;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key, value;
    // Moves pos to the next pair and sets it to null after the last, which is why the loop has no
    // step of its own.
    map.GetNextAssoc(pos, key, value);
    contents[key.str()] = value.str();
  }
  return contents;
}

TEST(CMapStringToString, OperationsHaveTheDictionaryEffects) {
  const Case cases[] = {
      {"set adds an absent key", {{Op::Set, "Root", "Mailer", false}}, {{"Root", "Mailer"}}},
      {"setting twice keeps the second value",
       {{Op::Set, "Title", "One", false}, {Op::Set, "Title", "Two", false}},
       {{"Title", "Two"}}},
      {"removing an absent key changes nothing",
       {{Op::Set, "Main", "acklak", false}, {Op::Remove, "Applet", nullptr, false}},
       {{"Main", "acklak"}}},
      {"remove takes key and value", {{Op::Set, "Main", "x", false}, {Op::Remove, "Main", nullptr, true}}, {}},
      {"reading an absent key adds it empty", {{Op::Read, "Root", "", false}}, {{"Root", ""}}},
      {"reading a present key gives its value", {{Op::Set, "nField", "3", false}, {Op::Read, "nField", "3", false}},
       {{"nField", "3"}}},
      {"lookup of an absent key adds nothing", {{Op::Lookup, "Root", "", false}}, {}},
      {"lookup gives the value", {{Op::Set, "Retry", "5", false}, {Op::Lookup, "Retry", "5", true}}, {{"Retry", "5"}}},
      {"keys are exact: case and blanks count",
       {{Op::Set, "Main", "a", false}, {Op::Set, "main", "b", false}, {Op::Set, "Main ", "c", false},
        {Op::Remove, "MAIN", nullptr, false}},
       {{"Main", "a"}, {"main", "b"}, {"Main ", "c"}}},
      {"an empty value is still present", {{Op::Set, "Applet", "", false}, {Op::Lookup, "Applet", "", true}},
       {{"Applet", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMapStringToString map;
    for (const Step& step : c.steps) {
      switch (step.op) {
        case Op::Set:
          map[step.key] = step.value;
          break;
        case Op::Remove:
          EXPECT_EQ(map.RemoveKey(step.key), step.expectedResult ? TRUE : FALSE);
          break;
        case Op::Read:
          // Reading through the brackets adds an absent key with an empty value, unlike Lookup.
          EXPECT_EQ(map[step.key].str(), step.value);
          break;
        case Op::Lookup: {
          // A marker that shows whether Lookup wrote to its output: for an absent key it must
          // still be there, and the value in the step is not compared.
          CString value = "untouched";
          EXPECT_EQ(map.Lookup(step.key, value), step.expectedResult ? TRUE : FALSE);
          EXPECT_EQ(value.str(), step.expectedResult ? step.value : "untouched");
          break;
        }
      }
    }
    EXPECT_EQ(Contents(map), c.after);
    // Catches a pair visited twice, which the std::map would hide, and a count that was not kept
    // up after a removal.
    EXPECT_EQ(map.GetCount(), int(c.after.size()));
  }
}

TEST(CMapStringToString, BlockSizeIsTenByDefault) {
  EXPECT_EQ(CMapStringToString().GetBlockSize(), 10);
  EXPECT_EQ(CMapStringToString(4).GetBlockSize(), 4);
}

TEST(CMapStringToString, IteratesInByteOrderOfKeys) {
  CMapStringToString map;
  // The keys go in unsorted and must come out by byte value: B 66, Z 90, _ 95, a 97, b 98. Each
  // value equals its key, so a mismatched pair would show.
  for (const char* key : {"b", "Z", "a", "_", "B"}) map[key] = key;
  std::vector<std::string> keys;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key, value;
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(key, value);
    keys.push_back(key.str());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "Z", "_", "a", "b"}));
  // An empty map has no start position, so an iteration loop over it runs zero times.
  EXPECT_EQ(CMapStringToString().GetStartPosition(), nullptr);
}
}  // namespace
