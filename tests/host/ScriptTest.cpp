// Tests of reading wizard scripts.
#include "host/answers/Script.h"

#include <gtest/gtest.h>

#include "host/base/HostError.h"

using Verb = ScriptAction::Verb;

// Parses script texts and checks the actions they give or the error they raise. Each line holds at
// most one action; blank lines and comments give none but still count, so an action keeps the
// number of its source line. Errors are thrown as HostError with the usage status, and their text
// starts with the name passed to Parse and the line, counted from 1.
TEST(Script, ReadsEveryAction) {
  const Script script = Script::Parse("s", "# a comment\n"
                                           "click 1066\n"
                                           "\n"
                                           "  check 1029 on   # product\n"
                                           "check 1035 off\r\n"
                                           "text 1079 \"Say \\\"hi\\\" \\\\ bye\\n\\tnow # not a comment\"\n"
                                           "select 1060 3\n"
                                           "next\nback\nfinish\ncancel");
  const std::vector<ScriptAction>& a = script.Actions();
  // Eleven lines less one comment and one blank line leave nine actions. The check is fatal
  // because the indexes below rely on it.
  ASSERT_EQ(a.size(), 9u);
  EXPECT_EQ(a[0].verb, Verb::Click);
  EXPECT_EQ(a[0].controlId, 1066);
  EXPECT_EQ(a[0].line, 2);
  EXPECT_TRUE(a[1].on);
  EXPECT_EQ(a[1].line, 4);
  // This line ends in CR LF; the CR must not become part of the word "off".
  EXPECT_FALSE(a[2].on);
  EXPECT_EQ(a[3].verb, Verb::Text);
  // Within quotes the escapes are decoded and # is plain text, while on the check line above it
  // starts a comment.
  EXPECT_EQ(a[3].text, "Say \"hi\" \\ bye\n\tnow # not a comment");
  EXPECT_EQ(a[4].index, 3);
  EXPECT_EQ(a[5].verb, Verb::Next);
  EXPECT_EQ(a[6].verb, Verb::Back);
  EXPECT_EQ(a[7].verb, Verb::Finish);
  EXPECT_EQ(a[8].verb, Verb::Cancel);
  // The last line has no line end and is still read.
  EXPECT_EQ(a[8].line, 11);
}

TEST(Script, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"next\njump", "run.txt:2: unknown action 'jump' (expected click, check, text, select, next, back, finish or cancel)"},
      {"click", "run.txt:1: click needs a control id"},
      {"click abc", "run.txt:1: 'abc' is not a control id (a positive number)"},
      {"click -3", "run.txt:1: '-3' is not a control id (a positive number)"},
      {"check 1029 yes", "run.txt:1: check takes on or off, not 'yes'"},
      {"check 1029", "run.txt:1: check needs on or off"},
      {"text 1079 Title", "run.txt:1: text needs a quoted text, as in text 1079 \"My title\""},
      {"text 1079 \"open", "run.txt:1: the text has no closing '\"'"},
      {"text 1079 \"a\\qb\"", "run.txt:1: unknown escape '\\q' (use \\\", \\\\, \\n or \\t)"},
      {"select 1060 -1", "run.txt:1: '-1' is not an item index (a number from 0)"},
      {"next now", "run.txt:1: unexpected 'now' after next"},
      {"\n\n# c\nclick 1 2", "run.txt:4: unexpected '2' after click"},
  };
  for (const Case& c : cases) {
    try {
      Script::Parse("run.txt", c.text);
      // Reached only when Parse did not throw; it records the failure and the loop goes on.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const HostError& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
      EXPECT_EQ(error.Status(), ExitStatus::UsageError);
    }
  }
}

TEST(Script, SkipsALeadingByteOrderMark) {
  // The literal is split after the mark because a hex escape takes in all hex digits that follow,
  // and the c of click is one.
  const Script script = Script::Parse("s", "\xEF\xBB\xBF" "click 1066\nfinish\n");
  ASSERT_EQ(script.Actions().size(), 2u);
  EXPECT_EQ(script.Actions()[0].verb, Verb::Click);
  EXPECT_EQ(script.Actions()[0].line, 1);
  // Only at the start: elsewhere it is part of the line.
  EXPECT_THROW(Script::Parse("s", "next\n\xEF\xBB\xBF" "finish\n"), HostError);
}
