// The commands the BROWSER variable names.
#include "host/web/BrowserCommand.h"

#include <gtest/gtest.h>

namespace {

// Checks how a BROWSER value becomes argument lists: colons part commands, blanks part arguments,
// and the page replaces %s or, in a command without one, is added at the end. The page's path
// holds a space yet must stay one argument; %% gives a single percent sign, %d stays as it is, and
// empty entries give no command.
TEST(BrowserCommand, TheListIsSplitAndThePageTakesTheirPlace) {
  const std::string page = "/run/user/1000/tidewell-a b/open-tidewell.html";
  const struct {
    const char* browser;
    std::vector<BrowserCommand> commands;
  } cases[] = {
      {"firefox", {{"firefox", page}}},
      {"prog --flag", {{"prog", "--flag", page}}},
      {"prog %s", {{"prog", page}}},
      {"prog --new-tab=%s --x", {{"prog", "--new-tab=" + page, "--x"}}},
      {"prog 100%% %s", {{"prog", "100%", page}}},
      {"prog %d", {{"prog", "%d", page}}},
      {"first:second %s", {{"first", page}, {"second", page}}},
      {"::  \t:a\t b  ", {{"a", "b", page}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(BrowserCommands(c.browser, page), c.commands) << c.browser;
}

}  // namespace
