// Tests of the project-name check.
#include "host/app/ProjectName.h"

#include <gtest/gtest.h>

// Each name passes the check, whose result counts as true on success and carries a reason on
// failure. The list keeps to the edges of the rule: a single letter, a leading '_' or '$', and a
// digit that is not first. "Var" passes here while "var" is refused in RefusesWithTheReason, so
// reserved words are matched with their case.
TEST(ProjectName, AcceptsJavaIdentifiers) {
  for (const char* name : {"Mailer", "_x", "$", "a1_$", "Var", "records", "A"}) {
    EXPECT_TRUE(CheckProjectName(name)) << name;
  }
  // The longest name allowed; one letter more is refused below.
  EXPECT_TRUE(CheckProjectName(std::string(100, 'a')));
}

// Its file could not be written on Windows, on which a project is checked out as well.
TEST(ProjectName, RefusesANameThatWindowsReservesForADevice) {
  // Device names are matched without regard to case, and the message repeats the name as it was
  // typed: "Nul" is reported as 'Nul'.
  for (const char* name : {"CON", "Nul", "prn", "AUX", "Com1", "COM9", "lpt1", "LPT9", "CONIN$", "conout$"}) {
    const ErrorOr<void> checked = CheckProjectName(name);
    ASSERT_FALSE(checked) << name;
    EXPECT_EQ(checked.Error().status, ExitStatus::InputRefused);
    EXPECT_EQ(checked.Error().message,
              "the project name '" + std::string(name) + "' is a name that Windows reserves for a device") << name;
  }
  // Only a whole device name is refused: "CONS" and "Nulls" run on past one, "Com" has no digit,
  // "COM10" has a digit too many and "CONIN" lacks the '$'.
  for (const char* name : {"CONS", "Com", "COM10", "LPT0x", "Nulls", "CONIN"}) EXPECT_TRUE(CheckProjectName(name)) << name;
}

// Each row holds the whole message, so a change of wording in the check has to be made here as
// well. Positions count from 1 and in characters: the space in "My Mailer" is at position 3. A
// UTF-8 character is shown whole, while the stray byte in "Ma\xffil" is shown escaped. A generated
// class's exact name and one that differs only by case get different messages.
TEST(ProjectName, RefusesWithTheReason) {
  struct Case {
    std::string name;
    std::string problem;
  } cases[] = {
      {"", "the project name is empty"},
      {"1Mailer", "the project name begins with a digit"},
      {"class", "the project name 'class' is a reserved word of Java"},
      {"true", "the project name 'true' is a reserved word of Java"},
      {"null", "the project name 'null' is a reserved word of Java"},
      {"var", "the project name 'var' is a reserved word of Java"},
      {"_", "the project name '_' is a reserved word of Java"},
      {"My Mailer", "the project name holds a space at position 3; only letters, digits, '_' and '$' are allowed"},
      {"a/b", "the project name holds a slash ('/') at position 2; only letters, digits, '_' and '$' are allowed"},
      {"..", "the project name holds a '.' at position 1; only letters, digits, '_' and '$' are allowed"},
      {"Mail-er", "the project name holds the character '-' at position 5; only letters, digits, '_' and '$' are allowed"},
      {std::string(300, 'a'), "the project name is 300 characters long; at most 100 are allowed"},
      {std::string(101, 'a'), "the project name is 101 characters long; at most 100 are allowed"},
      {"SmtpMail", "the project name 'SmtpMail' is the name of a class the project generates"},
      {"Dialogbase", "the project name 'Dialogbase' differs from DialogBase, a class the project generates, only by "
                     "case; their files cannot both be where file names ignore case"},
      {"SMTPMAIL", "the project name 'SMTPMAIL' differs from SmtpMail, a class the project generates, only by case; "
                   "their files cannot both be where file names ignore case"},
      {"frametest", "the project name 'frametest' differs from FrameTest, a class the project generates, only by "
                    "case; their files cannot both be where file names ignore case"},
      {"String", "the project name 'String' is a class of java.lang, which every Java source imports"},
      {"Mail\xc3\xa9r", "the project name holds '\xc3\xa9' at position 5, which is not ASCII; only letters, digits, '_' and '$' "
                       "are allowed"},
      {"Zo\xc3\xab\xe2\x82\xac", "the project name holds '\xc3\xab' at position 3, which is not ASCII; only letters, "
                                "digits, '_' and '$' are allowed"},
      {"Ma\xffil", "the project name holds '\\xff' at position 3, which is not ASCII; only letters, digits, '_' and '$' "
                   "are allowed"},
  };
  for (const Case& c : cases) {
    const ErrorOr<void> checked = CheckProjectName(c.name);
    // Stops here on a name that was accepted, as there is no error to read then.
    ASSERT_FALSE(checked) << c.name;
    EXPECT_EQ(checked.Error().status, ExitStatus::InputRefused);
    EXPECT_EQ(checked.Error().message, c.problem) << c.name;
  }
}
