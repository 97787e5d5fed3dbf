// Tests of the "did you mean" hint: near typos are named, words far from every candidate not.
#include "host/base/NearestWord.h"

#include <gtest/gtest.h>

#include <vector>

TEST(NearestWord, SuggestsOnlyWhatIsNearTheTypedWord) {
  const std::vector<std::string> options = {"-o", "--output", "--force", "--json", "--dry-run", "-q", "--version"};
  struct Case {
    const char* typed;
    const char* hint;
  } cases[] = {
      {"--frce", "; did you mean '--force'?"},
      {"--verison", "; did you mean '--version'?"},  // two letters swapped count as one edit
      {"--dryrun", "; did you mean '--dry-run'?"},
      {"-x", ""},      // one edit, but as many as half its one letter
      {"-Q", ""},
      {"--js", ""},    // two edits from --json, not fewer than half of two letters
      {"--forcer", "; did you mean '--force'?"},
      {"--outptu", "; did you mean '--output'?"},
  };
  for (const Case& c : cases) EXPECT_EQ(DidYouMean(c.typed, options), c.hint) << c.typed;
  const std::vector<std::string> keys = {"host.value", "kind", "new"};
  EXPECT_EQ(DidYouMean("os.value", keys), "");
  EXPECT_EQ(DidYouMean("kindd", keys), "; did you mean 'kind'?");
  EXPECT_EQ(DidYouMean("ne", keys), "");
}
