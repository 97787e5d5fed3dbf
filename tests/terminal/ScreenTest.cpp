// Every step rendered at 80 x 24 from the real dialogs, fresh and after choices, against its
// golden screen.
#include "tests/terminal/TerminalTest.h"

#include <functional>

#include "resources/resource.h"

namespace {

struct GoldenCase {
  const char* name;
  std::function<void(TerminalTest&)> setUp;
};

}  // namespace

TEST_F(TerminalTest, StepsMatchTheirGoldenScreens) {
  const GoldenCase cases[] = {
      {"step1", [](TerminalTest&) {}},
      // Tab to the project kind, arrow to "An Applet".
      {"step1-applet", [](TerminalTest& t) {
         t.Press(KeyCode::Tab, 2);
         t.Press(KeyCode::Down);
       }},
      {"step2-support", [](TerminalTest& t) { t.NextTo(2); }},
      // From the User Name edit, Up reaches its Read Only box; Space checks it.
      {"step2-support-checked", [](TerminalTest& t) {
         auto& s = t;
         s.NextTo(2);
         s.Press(KeyCode::Up);
         s.Press(Key::Char(' '));
       }},
      {"step2-support-typed", [](TerminalTest& t) {
         auto& s = t;
         s.NextTo(2);
         s.Type("Somebody With A Rather Long Name, Esquire");
       }},
      {"step2-person", [](TerminalTest& t) {
         auto& s = t;
         s.Press(KeyCode::Down);
         s.Press(KeyCode::Enter);
       }},
      {"step3", [](TerminalTest& t) { t.NextTo(3); }},
      {"step4", [](TerminalTest& t) { t.NextTo(4); }},
      // "An Applet", then the fourth class selected: its file is the main file.
      {"step4-applet-selected", [](TerminalTest& t) {
         auto& s = t;
         s.Press(KeyCode::Tab, 2);
         s.Press(KeyCode::Down);
         s.NextTo(4);
         s.Press(KeyCode::Down, 3);
       }},
      {"confirmation", [](TerminalTest& t) {
         auto& s = t;
         s.NextTo(4);
         s.Press(Key::Alt('f'));
       }},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.setUp(*this);
    ExpectGolden(c.name);
  }
}

TEST_F(TerminalTest, BoxesAndSmallTerminalMatchTheirGoldenScreens) {
  // Esc asks before cancelling; the box is the last screen shown when the input ends.
  EXPECT_EQ(Screen().HandleKey(Key::Of(KeyCode::Escape)), WizardScreen::Outcome::Running);
  ASSERT_TRUE(Term().LastScreen());
  ExpectGoldenText("ask-cancel", Term().LastScreen()->ToAnnotatedText());

  CellGrid small(79, 24);
  Screen().Render(small);
  ExpectGoldenText("too-small", small.ToAnnotatedText());

  // Esc asks there too, over the message.
  Term().PushResize(60, 20);
  EXPECT_EQ(Screen().HandleKey(Term().ReadKey()), WizardScreen::Outcome::Running);
  EXPECT_EQ(Screen().HandleKey(Key::Of(KeyCode::Escape)), WizardScreen::Outcome::Running);
  ExpectGoldenText("too-small-ask-cancel", Term().LastScreen()->ToAnnotatedText());
}
