// Keys on the pages, driven as synthetic events on the real dialogs: Tab order, arrows in a
// radio group, Space on a check box, typing into an edit, the list, the frame's keys and boxes.
#include "tests/terminal/TerminalTest.h"

#include <vector>

#include "resources/resource.h"

namespace {

// The focused control's id, or the frame button's label.
std::string FocusName(WizardScreen& screen) {
  if (screen.FocusedButton()) return std::string(FrameRenderer::Label(*screen.FocusedButton()));
  Window* focus = screen.Page().Focus();
  return focus == nullptr ? "none" : std::to_string(focus->id);
}

}  // namespace

TEST_F(TerminalTest, TabVisitsEnabledTabStopsThenTheFrameButtons) {
  // Step 1: Back is dimmed, so the ring skips it.
  const std::vector<std::string> forward = {"1007", "1009", "1065", "1066", "1067", "1068",
                                            "[ Next > ]", "[ Finish ]", "[ Cancel ]", "1007"};
  for (const std::string& expected : forward) {
    EXPECT_EQ(FocusName(Screen()), expected);
    Press(KeyCode::Tab);
  }
  Press(KeyCode::BackTab, 2);
  EXPECT_EQ(FocusName(Screen()), "[ Cancel ]");
  EXPECT_EQ(GetFocus(), &Control(IDC_S1_TECH_SUPPORT)) << "the model's focus stays on the last page control";

  // Step 2 support: only the edits, down the Initial Value column, then the count.
  NextTo(2);
  std::vector<std::string> visited;
  for (int i = 0; i < 8; ++i) {
    visited.push_back(FocusName(Screen()));
    Press(KeyCode::Tab);
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"1040", "1041", "1046", "1047", "1054", "1049", "1050", "1073"}));
  EXPECT_EQ(FocusName(Screen()), "[ < Back ]");
}

TEST_F(TerminalTest, ArrowsMoveWithinARadioGroupAndSelect) {
  Press(KeyCode::Down);
  EXPECT_EQ(Control(IDC_S1_PERSON_TO_PERSON).check, BST_CHECKED);
  EXPECT_EQ(Control(IDC_S1_TECH_SUPPORT).check, BST_UNCHECKED);
  Press(KeyCode::Down);  // wraps inside the mail-kind group
  EXPECT_EQ(FocusName(Screen()), "1007");
  EXPECT_EQ(Control(IDC_S1_TECH_SUPPORT).check, BST_CHECKED);

  Press(KeyCode::Tab, 2);
  Press(KeyCode::Up);  // wraps to the last project kind
  EXPECT_EQ(FocusName(Screen()), "1068");
  for (int id : {IDC_S1_APPLICATION, IDC_S1_APPLET, IDC_S1_APPLICATION_MODULE}) {
    EXPECT_EQ(Control(id).check, BST_UNCHECKED) << id;
  }
  EXPECT_EQ(Control(IDC_S1_APPLET_MODULE).check, BST_CHECKED);
  EXPECT_EQ(Control(IDC_S1_TECH_SUPPORT).check, BST_CHECKED) << "the other group is untouched";

  // The choice reaches the step: person to person leads to the other variant of step 2.
  Press(KeyCode::BackTab, 5);
  Press(KeyCode::Down);
  Press(KeyCode::Enter);
  EXPECT_NE(Frame().CurrentWindow()->FindChild(IDC_P2P_HOST_VISIBLE), nullptr);
}

TEST_F(TerminalTest, SpaceTogglesTheCheckBoxReachedFromItsRow) {
  NextTo(2);
  // Up from the edit walks its row backwards, skipping the disabled Include box.
  Press(KeyCode::Up);
  EXPECT_EQ(FocusName(Screen()), "1043");
  Press(Key::Char(' '));
  EXPECT_EQ(Control(IDC_SUP_USERNAME_READONLY).check, BST_CHECKED);
  Press(Key::Char(' '));
  EXPECT_EQ(Control(IDC_SUP_USERNAME_READONLY).check, BST_UNCHECKED);
  Press(KeyCode::Left);
  EXPECT_EQ(FocusName(Screen()), "1030");
  Press(KeyCode::Left);
  EXPECT_EQ(FocusName(Screen()), "1040") << "the disabled Include box is skipped";
  EXPECT_EQ(Control(IDC_SUP_USERNAME_INCLUDE).check, BST_CHECKED);

  // Product's Include box is enabled: it takes the focus and the click.
  Press(KeyCode::Tab, 6);
  Press(KeyCode::Up, 3);
  EXPECT_EQ(FocusName(Screen()), "1029");
  Press(Key::Char(' '));
  EXPECT_EQ(Control(IDC_SUP_PRODUCT_INCLUDE).check, BST_CHECKED);
}

TEST_F(TerminalTest, TypingEditsTheFocusedEditThroughItsText) {
  NextTo(3);
  Window& title = Control(IDC_S3_TITLE);
  ASSERT_EQ(title.text, "Brindle");
  Type("!");
  EXPECT_EQ(title.text, "Brindle!");
  Press(KeyCode::Home);
  Press(KeyCode::Delete);
  Type("G");
  Press(KeyCode::Right, 2);
  Press(KeyCode::Backspace);
  EXPECT_EQ(title.text, "Grndle!");
  Press(KeyCode::End);
  Press(KeyCode::Backspace, 20);
  EXPECT_EQ(title.text, "");
  Press(KeyCode::Delete);
  EXPECT_EQ(title.text, "");

  // The step reads what was typed when it is left.
  Type("Mail Us");
  Press(KeyCode::Enter);
  EXPECT_EQ(Frame().StepNumber(), 4);
  CString value;
  ASSERT_TRUE(Frame().Dictionary().Lookup("Title", value));
  EXPECT_EQ(std::string(value), "Mail Us");
}

TEST_F(TerminalTest, ReadOnlyEditIgnoresTyping) {
  NextTo(4);
  Window& file = Control(IDC_S4_FILE_NAME);
  Screen().Page().SetFocus(&file);
  Type("x");
  Press(KeyCode::Backspace);
  Press(KeyCode::Delete);
  EXPECT_EQ(file.text, "DialogBase.java");
}

TEST_F(TerminalTest, ListKeysSelectAndNotifyTheStep) {
  NextTo(4);
  ASSERT_EQ(FocusName(Screen()), "1060");
  Window& list = Control(IDC_S4_CLASSES);
  Press(KeyCode::Down);
  EXPECT_EQ(list.curSel, 1);
  EXPECT_EQ(Control(IDC_S4_FILE_NAME).text, "SmtpMail.java");
  Press(KeyCode::End);
  EXPECT_EQ(list.curSel, 3);
  EXPECT_EQ(Control(IDC_S4_FILE_NAME).text, "Mailer.java");
  Press(KeyCode::Down);
  EXPECT_EQ(list.curSel, 3) << "no item past the last";
  Press(KeyCode::Home);
  EXPECT_EQ(Control(IDC_S4_FILE_NAME).text, "DialogBase.java");
}

TEST_F(TerminalTest, FrameKeysMoveThroughTheSteps) {
  Press(Key::Alt('b'));
  EXPECT_EQ(Frame().StepNumber(), 1) << "no Back on the first step";
  Press(Key::Alt('n'));
  EXPECT_EQ(Frame().StepNumber(), 2);
  Press(Key::Alt('b'));
  EXPECT_EQ(Frame().StepNumber(), 1);
  Press(KeyCode::Enter);
  Press(KeyCode::Enter);
  Press(KeyCode::Enter);
  EXPECT_EQ(Frame().StepNumber(), 4);
  EXPECT_NE(Render().find("[ Next > ]"), std::string::npos);
  // On the last step Enter means Finish; the confirmation's Cancel goes back to the page.
  EXPECT_EQ(Screen().HandleKey(Key::Of(KeyCode::Enter)), WizardScreen::Outcome::Running);
  EXPECT_NE(Render().find("Classes to be created:"), std::string::npos);
  EXPECT_EQ(Screen().HandleKey(Key::Of(KeyCode::Escape)), WizardScreen::Outcome::Running);
  EXPECT_EQ(Render().find("Classes to be created:"), std::string::npos);
  EXPECT_EQ(Screen().HandleKey(Key::Alt('f')), WizardScreen::Outcome::Running);
  EXPECT_EQ(Screen().HandleKey(Key::Of(KeyCode::Enter)), WizardScreen::Outcome::Confirmed);
}

TEST_F(TerminalTest, CancelAsksFirst) {
  Term().Push(Key::Char('n'));
  EXPECT_EQ(Screen().HandleKey(Key::Of(KeyCode::Escape)), WizardScreen::Outcome::Running);
  EXPECT_TRUE(Term().Showed("Cancel the wizard?"));
  Term().Push(Key::Char('y'));
  EXPECT_EQ(Screen().HandleKey(Key::Of(KeyCode::Escape)), WizardScreen::Outcome::Cancelled);
  // The Cancel button asks the same.
  Press(KeyCode::BackTab);
  EXPECT_EQ(FocusName(Screen()), "[ Cancel ]");
  Term().Push(Key::Of(KeyCode::Enter));  // Yes has the focus
  EXPECT_EQ(Screen().HandleKey(Key::Char(' ')), WizardScreen::Outcome::Cancelled);
}

TEST_F(TerminalTest, RunShowsARefusalOverThePageAndStays) {
  // Letters in the custom-field count: the exchange refuses and says why.
  Term().Push(Key::Of(KeyCode::Enter));
  for (int i = 0; i < 7; ++i) Term().Push(Key::Of(KeyCode::Tab));
  Term().Push(Key::Of(KeyCode::Backspace));
  Term().Type("x");
  Term().Push(Key::Of(KeyCode::Enter));  // Next: refused, the box shows
  Term().Push(Key::Of(KeyCode::Enter));  // OK
  EXPECT_FALSE(Screen().Run()) << "the input ends: cancelled";
  EXPECT_TRUE(Term().Showed("Please enter an integer."));
  EXPECT_EQ(Frame().StepNumber(), 2);
  EXPECT_EQ(FocusName(Screen()), "1073");
}

TEST_F(TerminalTest, RunWalksToFinishAndConfirms) {
  for (int i = 0; i < 3; ++i) Term().Push(Key::Of(KeyCode::Enter));
  Term().Push(Key::Alt('f'));
  Term().Push(Key::Of(KeyCode::End));  // scrolling the text does not answer
  Term().Push(Key::Of(KeyCode::Enter));
  EXPECT_TRUE(Screen().Run());
  EXPECT_TRUE(Term().Showed("Step 4 of 4"));
  EXPECT_TRUE(Term().Showed("Classes to be created:"));
}

TEST_F(TerminalTest, SmallTerminalSaysSoAndWhatElseToDoUntilResized) {
  Term().PushResize(60, 20);
  Term().Push(Key::Of(KeyCode::Enter));  // ignored at this size
  Term().Push(Key::Of(KeyCode::Escape));  // asks, as on the pages
  Term().Push(Key::Char('n'));
  Term().PushResize(80, 24);
  Term().Push(Key::Of(KeyCode::Enter));
  EXPECT_FALSE(Screen().Run()) << "the input ends: cancelled";
  EXPECT_EQ(Frame().StepNumber(), 2) << "No kept the run, and the pages took the keys again";
  for (const char* text : {"Make the terminal at least 80 x 24, or press Esc", "--no-input, answers or --script.",
                           "Cancel the wizard?"}) {
    EXPECT_TRUE(Term().Showed(text)) << text;
  }

  // Yes on the small terminal cancels.
  TearDown();
  SetUp();
  Term().PushResize(60, 20);
  Term().Push(Key::Of(KeyCode::Escape));
  Term().Push(Key::Char('y'));
  Term().PushResize(80, 24);
  Term().Push(Key::Of(KeyCode::Enter));
  EXPECT_FALSE(Screen().Run());
  EXPECT_EQ(Frame().StepNumber(), 1);
}

TEST_F(TerminalTest, AssertionBoxesOfferAbortRetryIgnoreAndAbortGivesTheTerminalBack) {
  std::vector<int> answers;
  WizardScreen screen(Frame(), Term(), [&] {
    answers.push_back(MessageBoxA(nullptr, "File wizard/Chooser.cpp, Line 12", "Assertion failed", MB_ABORTRETRYIGNORE));
    return std::string("confirmed text");
  });
  Term().Push(Key::Alt('f'));
  Term().Push(Key::Of(KeyCode::Right));
  Term().Push(Key::Of(KeyCode::Enter));  // Retry
  Term().Push(Key::Of(KeyCode::Escape));  // the confirmation's Cancel
  Term().Push(Key::Alt('f'));
  Term().Push(Key::Char('a'));
  Term().Push(Key::Of(KeyCode::Enter));  // OK
  EXPECT_TRUE(screen.Run());
  EXPECT_EQ(answers, (std::vector<int>{IDRETRY, IDABORT}));
  EXPECT_TRUE(Term().Showed("[ Abort ]  [ Retry ]  [ Ignore ]"));
  EXPECT_TRUE(Term().Showed("File wizard/Chooser.cpp, Line 12"));
  EXPECT_EQ(Term().Suspended(), 1);
}
