// Tests of reading and checking answers.
#include "host/answers/Answers.h"

#include <gtest/gtest.h>

#include "host/base/HostError.h"

namespace {

// Runs action and returns the message of the HostError it throws, or an empty string when it
// throws none, so an empty expected error in the tables below means the input is accepted. An
// exception of another type isn't caught here and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const HostError& error) {
    // EXPECT records a wrong status without leaving the function, so the message is still returned
    // and compared.
    EXPECT_EQ(error.Status(), ExitStatus::UsageError);
    return error.what();
  }
  return "";
}

}  // namespace

// A key may exist on the support step, the person step or both. A non-empty row must itself be the
// name of a key in the catalogue.
TEST(Answers, EveryKeyOfTheCatalogueHasAControlOnSomeStep) {
  for (const AnswerKey& key : AnswerCatalogue::Get().Keys()) {
    EXPECT_TRUE(key.support.Exists() || key.person.Exists()) << key.name;
    if (!key.row.empty()) {
      EXPECT_NE(AnswerCatalogue::Get().Find(key.row), nullptr) << key.name;
    }
  }
  // The loop above would also pass on an empty catalogue; these names make sure it holds keys of
  // several sorts, dotted ones included.
  for (const char* name : {"mail", "kind", "title", "retry", "custom", "user-name", "os.visible", "product.value"}) {
    EXPECT_NE(AnswerCatalogue::Get().Find(name), nullptr) << name;
  }
}

// These are refused by AddArgument alone, before any check against other answers. The retry limit
// is the largest 32-bit int: 2147483648, one more, is already refused.
TEST(Answers, RefusesUnknownKeysAndValuesThatDoNotFit) {
  struct Case {
    const char* argument;
    const char* error;
  } cases[] = {
      {"colour=red", "answer: unknown answer 'colour' (tidewell new --help lists them)"},
      {"Mailer", "answer: 'Mailer' is not an answer (KEY=VALUE)"},
      {"mail=urgent", "answer: mail=urgent: expected one of: support person"},
      {"kind=", "answer: kind=: expected one of: application applet application-module applet-module"},
      {"version=yes", "answer: version=yes: expected one of: on off"},
      {"retry=soon", "answer: retry=soon: expected none or a whole number of minutes from 0 to 2147483647"},
      {"retry=-5", "answer: retry=-5: expected none or a whole number of minutes from 0 to 2147483647"},
      {"retry=05", "answer: retry=05: minutes are written without a leading zero (retry=5)"},
      {"retry=007", "answer: retry=007: minutes are written without a leading zero (retry=7)"},
      {"retry=2147483648", "answer: retry=2147483648: at most 2147483647 minutes"},
      {"retry=99999999999", "answer: retry=99999999999: at most 2147483647 minutes"},
      {"custom=two", "answer: custom=two: expected a whole number of custom fields from 0 to 9"},
      {"custom=-1", "answer: custom=-1: expected a whole number of custom fields from 0 to 9"},
      {"retry=+05", "answer: retry=+05: minutes are written without a leading zero (retry=5)"},
      {"retry=5 5", "answer: retry=5 5: expected none or a whole number of minutes from 0 to 2147483647"},
      {"os.value=Linux", "answer: unknown answer 'os.value' (tidewell new --help lists them)"},
  };
  // A new Answers for each case keeps one case's answers out of the next.
  for (const Case& c : cases) {
    Answers answers;
    EXPECT_EQ(ErrorOf([&] { answers.AddArgument(c.argument); }), c.error);
  }
}

// Rules between answers, which only CheckFitsMail applies. The order of arguments doesn't matter:
// custom=9 fits alone but not with product=on, and custom=10 is refused with the limit of 8 even
// when product=on comes first. With mail=person, custom=10 is reported as having no control, not
// as too many.
TEST(Answers, RefusesWhatDoesNotFitTheKindOfMailOrTheFieldTable) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  } cases[] = {
      {{"mail=person", "version=on"},
       "answer: version=on: does not fit mail=person (the step for person-to-person mail has no such control)"},
      {{"custom=2", "mail=person"},
       "answer: custom=2: does not fit mail=person (the step for person-to-person mail has no such control)"},
      {{"mail=person", "subject=off"}, "answer: subject=off: cannot change with mail=person (the field is always included)"},
      {{"mail=person", "subject=on", "to.visible=on", "host.value=smtp"}, ""},
      {{"version=on", "os.visible=off", "custom=3", "retry=2147483647"}, ""},
      // Steps 2 and 3 take these, and so do the answers: one rule.
      {{"retry=+5"}, ""},
      {{"retry= 5 "}, ""},
      {{"custom=09", "product=off"}, ""},
      {{"custom=8", "product=on"}, ""},
      {{"custom=10"}, "answer: custom=10: at most 9 custom fields fit (8 with product=on)"},
      {{"custom=2147483647"}, "answer: custom=2147483647: at most 9 custom fields fit (8 with product=on)"},
      {{"custom=9", "product=on"}, "answer: custom=9: at most 8 custom fields fit with product=on"},
      {{"product=on", "custom=10"}, "answer: custom=10: at most 8 custom fields fit with product=on"},
      {{"custom=10", "mail=person"},
       "answer: custom=10: does not fit mail=person (the step for person-to-person mail has no such control)"},
  };
  for (const Case& c : cases) {
    Answers answers;
    // Outside ErrorOf on purpose: each argument must be accepted by itself, so a throw here fails
    // the test.
    for (const char* argument : c.arguments) answers.AddArgument(argument);
    EXPECT_EQ(ErrorOf([&] { answers.CheckFitsMail(); }), c.error) << c.arguments.front();
  }
}

TEST(Answers, FileLinesUnescapeAndTheCommandLineWins) {
  Answers answers;
  answers.AddFile("a.txt", "# saved\n\ntitle=Say \"hi\" \\\\ bye\\n\\tnow\r\nkind=applet\nsubject.value= \n");
  answers.AddArgument("kind=applet-module");
  EXPECT_EQ(answers.Find("title")->value, "Say \"hi\" \\ bye\n\tnow");
  EXPECT_EQ(answers.Find("title")->origin, "a.txt:3");
  EXPECT_EQ(answers.Find("kind")->value, "applet-module");
  EXPECT_EQ(answers.Find("subject.value")->value, " ");
  // Three, not four: the command line's kind replaces the file's instead of adding an entry.
  EXPECT_EQ(answers.All().size(), 3u);
  // No mail answer was given, so this is the default.
  EXPECT_EQ(answers.Mail(), MailKind::Support);
}

// Within one file a second title is an error that names both places, unlike a command-line answer
// over a file's. The third text has no final newline, yet its last line is still read.
TEST(Answers, FileErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"title=a\ntitle=b\n", "a.txt:2: title=b: title was given already (a.txt:1: title=a)"},
      {"title=C:\\data\n", "a.txt:1: unknown escape '\\d' (use \\\\, \\n, \\r or \\t)"},
      {"title=end\\", "a.txt:1: a '\\' ends the value (write \\\\ for a backslash)"},
      {"\nmail: person\n", "a.txt:2: 'mail: person' is not an answer (KEY=VALUE)"},
  };
  for (const Case& c : cases) {
    Answers answers;
    EXPECT_EQ(ErrorOf([&] { answers.AddFile("a.txt", c.text); }), c.error) << c.text;
  }
}

TEST(Answers, AFileSkipsALeadingByteOrderMark) {
  Answers answers;
  answers.AddFile("a.txt", "\xEF\xBB\xBF" "kind=applet\n");
  // ASSERT stops the test here, since the next line dereferences the result.
  ASSERT_NE(answers.Find("kind"), nullptr);
  EXPECT_EQ(answers.Find("kind")->value, "applet");
  EXPECT_EQ(ErrorOf([&] { Answers().AddFile("b.txt", "kind=applet\n\xEF\xBB\xBF" "title=x\n"); }),
            "b.txt:2: unknown answer '\xEF\xBB\xBF" "title' (tidewell new --help lists them)");
}
