// The window model: a dialog from its template, buttons on click, texts, list-box messages.
#include "platform/classlib/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/TestResources.h"

namespace {
using namespace test_ids;

// Tests windows built from a dialog template, mostly through messages: SendMessage changes or asks
// a control, and a control that notifies its dialog leaves a name in calls if the message map has
// a handler. The fixture enters the test image into the resource chain before creating the dialog,
// because Create finds its template there. Each fixture test starts with a new dialog; the last
// two tests manage their own, to look at failed creation and at destruction.
class DialogWindow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dialog.Create()); }

  HWND Control(int id) const { return dialog.m_hWnd->FindChild(id); }
  WPARAM Check(int id) const { return WPARAM(SendMessage(Control(id), BM_GETCHECK)); }
  void Click(int id) { SendMessage(Control(id), BM_CLICK); }
  std::vector<WPARAM> Radios() const { return {Check(kRadioA), Check(kRadioB), Check(kRadioC)}; }

  ScopedChainEntry chain{kTestImage};
  TestDialog dialog;
};

TEST_F(DialogWindow, HoldsTheTemplatesControlsWhereItPutsThem) {
  HWND window = dialog.m_hWnd;
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(window->className, "#32770");
  EXPECT_EQ(window->Kind(), ControlKind::Dialog);
  EXPECT_EQ(window->text, "Test");
  EXPECT_EQ(window->wnd, &dialog);
  EXPECT_EQ(window->dialogTemplate, &kTestImage.dialogs[0]);

  const auto& items = kTestImage.dialogs[0].items;
  ASSERT_EQ(window->children.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Children stand in template order, so one index pairs a control with its item.
    const Window& control = *window->children[i];
    SCOPED_TRACE(control.id);
    EXPECT_EQ(control.parent, window);
    EXPECT_EQ(control.className, items[i].windowClass);
    EXPECT_EQ(control.id, items[i].id);
    EXPECT_EQ(control.text, items[i].text);
    EXPECT_EQ(control.style, items[i].style);
    // Position and size are the template's own numbers, with no conversion to pixels.
    EXPECT_EQ(std::vector<short>({control.x, control.y, control.cx, control.cy}),
              std::vector<short>({items[i].x, items[i].y, items[i].cx, items[i].cy}));
  }
  // The kind depends on class and style together: the class BUTTON alone yields three kinds here,
  // told apart by their style.
  const struct {
    int id;
    ControlKind kind;
  } kinds[] = {{kRadioA, ControlKind::RadioButton}, {kCheck, ControlKind::CheckBox},
               {kManualRadio, ControlKind::RadioButton}, {kPush, ControlKind::PushButton},
               {-1, ControlKind::Static}, {kName, ControlKind::Edit}, {kList, ControlKind::ListBox}};
  for (const auto& k : kinds) EXPECT_EQ(Control(k.id)->Kind(), k.kind) << k.id;
  EXPECT_FALSE(Control(kCheckDisabled)->IsEnabled());
  EXPECT_EQ(Check(kRadioA), BST_UNCHECKED);
  EXPECT_EQ(Control(kList)->curSel, -1);
  EXPECT_EQ(GetFocus(), Control(kRadioA));  // the first tab stop after OnInitDialog
}

TEST_F(DialogWindow, AutomaticRadioButtonsClearTheOthersOfTheirGroupOnly) {
  SendMessage(Control(kManualRadio), BM_SETCHECK, BST_CHECKED);
  // The group of D begins at Check and ends before Push, so it includes Manual, which is cleared
  // although it was checked by message and not by a click.
  Click(kRadioD);
  EXPECT_EQ(Check(kRadioD), BST_CHECKED);
  EXPECT_EQ(Check(kManualRadio), BST_UNCHECKED);  // every radio button of the group, automatic or not
  Click(kRadioB);
  EXPECT_EQ(Radios(), (std::vector<WPARAM>{0, 1, 0}));
  Click(kRadioA);
  EXPECT_EQ(Radios(), (std::vector<WPARAM>{1, 0, 0}));
  Click(kRadioA);  // clicking the checked one keeps it checked
  EXPECT_EQ(Radios(), (std::vector<WPARAM>{1, 0, 0}));
  Click(kRadioC);
  EXPECT_EQ(Radios(), (std::vector<WPARAM>{0, 0, 1}));
  EXPECT_EQ(Check(kRadioD), BST_CHECKED);  // another group
  EXPECT_EQ(Check(kCheck), BST_UNCHECKED);
  // BM_SETCHECK touches only the button it is sent to, so A and C are now both checked. The click
  // on D must leave that pair as it is.
  SendMessage(Control(kRadioA), BM_SETCHECK, BST_CHECKED);
  Click(kRadioD);  // the group of D ends before Push, and A's group is not D's
  EXPECT_EQ(Radios(), (std::vector<WPARAM>{1, 0, 1}));
}

TEST_F(DialogWindow, ClicksToggleCheckBoxesAndAreIgnoredWhenDisabled) {
  Click(kCheck);
  EXPECT_EQ(Check(kCheck), BST_CHECKED);
  Click(kCheck);
  EXPECT_EQ(Check(kCheck), BST_UNCHECKED);

  Click(kCheckDisabled);
  EXPECT_EQ(Check(kCheckDisabled), BST_UNCHECKED);
  Click(kManualRadio);  // not automatic: the click only notifies
  EXPECT_EQ(Check(kManualRadio), BST_UNCHECKED);

  dialog.GetDlgItem(kCheck)->EnableWindow(FALSE);
  Click(kCheck);
  EXPECT_EQ(Check(kCheck), BST_UNCHECKED);
  // Five clicks so far, but only two names: kCheck sends no notice while disabled, and the manual
  // radio button has no entry in the map.
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"Check", "Check"}));
  EXPECT_TRUE(dialog.GetDlgItem(kCheck)->EnableWindow(TRUE));  // was disabled
  Click(kCheck);
  EXPECT_EQ(Check(kCheck), BST_CHECKED);
}

TEST_F(DialogWindow, TextsGoInAndComeOutCutToTheBuffer) {
  HWND edit = Control(kName);
  EXPECT_EQ(SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Hello")), TRUE);
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH), 5);
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // The size of 4 includes the terminator, so three characters of "Hello" fit and 3 is returned.
  EXPECT_EQ(SendMessage(edit, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_STREQ(buffer, "Hel");
  EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);

  CString text;
  dialog.GetDlgItem(kName)->GetWindowText(text);
  EXPECT_EQ(text, "Hello");
}

TEST_F(DialogWindow, ListBoxKeepsInsertionOrderAndItsSelection) {
  // The cast is unchecked and relies on GetDlgItem giving a CListBox for a control of class
  // LISTBOX.
  auto* list = static_cast<CListBox*>(dialog.GetDlgItem(kList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list, dialog.GetDlgItem(kList));  // one wrapper per control
  EXPECT_EQ(list->InsertString(-1, "Zeta"), 0);
  EXPECT_EQ(list->InsertString(-1, "Alpha"), 1);  // LBS_SORT is set, yet nothing sorts
  // The order is now Mid, Zeta, Alpha, and the indexes below count on it.
  EXPECT_EQ(list->InsertString(0, "Mid"), 0);
  EXPECT_EQ(list->InsertString(4, "beyond"), LB_ERR);
  EXPECT_EQ(list->GetCount(), 3);

  CString text;
  // Returns the length of the text, 4 for "Zeta", not the index.
  EXPECT_EQ(list->GetText(1, text), 4);
  EXPECT_EQ(text, "Zeta");
  EXPECT_EQ(list->GetText(3, text), LB_ERR);
  EXPECT_EQ(list->GetTextLen(2), 5);
  EXPECT_EQ(list->GetTextLen(-1), LB_ERR);

  EXPECT_EQ(list->SetCurSel(2), 2);
  // A refused index leaves the earlier selection in place.
  EXPECT_EQ(list->SetCurSel(3), LB_ERR);
  EXPECT_EQ(list->GetCurSel(), 2);
  // The list becomes First, Mid, Zeta, Alpha, so the selected Alpha goes from 2 to 3. Deleting
  // First brings it back to 2, and DeleteString returns the number of items left.
  list->InsertString(0, "First");  // the selected item moves down with its text
  EXPECT_EQ(list->GetCurSel(), 3);
  EXPECT_EQ(list->DeleteString(0), 3);
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(list->DeleteString(2), 2);  // the selected item goes, and the selection with it
  EXPECT_EQ(list->GetCurSel(), LB_ERR);
  EXPECT_EQ(list->DeleteString(5), LB_ERR);
  list->SetCurSel(0);
  // Here -1 asks for no selection. The result equals LB_ERR, so only GetCurSel tells this from a
  // refused index, which would have kept item 0 selected.
  EXPECT_EQ(list->SetCurSel(-1), -1);
  EXPECT_EQ(list->GetCurSel(), LB_ERR);

  list->ResetContent();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(SendMessage(Control(kName), LB_GETCOUNT), LB_ERR);  // not a list box
}

TEST_F(DialogWindow, FindStringMatchesPrefixesWithoutCaseAndWrapsRound) {
  auto* list = static_cast<CListBox*>(dialog.GetDlgItem(kList));
  for (const char* item : {"DialogBase", "SmtpMail", "Mailer", "Mailer_Dialog", "FrameTest"}) list->InsertString(-1, item);
  // The search begins behind startAfter, wraps at the end and tries the start item last. With
  // Mailer at 2 and Mailer_Dialog at 3, "Mailer" from 2 finds 3, and from 3 it passes 4, 0 and 1
  // to find 2. An empty text matches the first item tried, and 99, which is no item, still finds
  // SmtpMail at 1.
  const struct {
    int startAfter;
    const char* text;
    int expected;
  } cases[] = {
      {-1, "Mailer", 2},         {-1, "mailer_d", 3},  {2, "Mailer", 3},       {3, "Mailer", 2},  // wraps
      {-1, "FRAMETEST", 4},      {4, "DialogBase", 0}, {0, "DialogBase", 0},  // the start item comes last
      {-1, "Mailers", LB_ERR},   {-1, "ailer", LB_ERR}, {-1, "", 0},          {99, "Smtp", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(list->FindString(c.startAfter, c.text), c.expected) << c.startAfter << " " << c.text;
  list->ResetContent();
  // Even the empty prefix needs an item to match.
  EXPECT_EQ(list->FindString(-1, ""), LB_ERR);
}

TEST_F(DialogWindow, DestroyingDetachesTheDialogAndForgetsItsControls) {
  HWND window = dialog.m_hWnd;
  HWND edit = Control(kName);
  // Focus and activation are put on windows about to go, so the nulls below show that destruction
  // clears both.
  SetFocus(edit);
  SetActiveWindow(window);
  EXPECT_TRUE(dialog.DestroyWindow());
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(dialog.GetDlgItem(kName), nullptr);
  // The handle no longer names a window; the message gets 0 and not the length of an old text.
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH), 0);
  EXPECT_FALSE(dialog.DestroyWindow());
  EXPECT_TRUE(dialog.Create());  // the object can make its window again
  EXPECT_FALSE(dialog.Create());  // but only one
}

TEST(Dialog, CreateFailsWithoutItsTemplateInTheChain) {
  // No chain entry is made here, so dialog 200 cannot be found and no window may stay attached.
  TestDialog dialog;
  EXPECT_FALSE(dialog.Create());
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(Dialog, DestructorDestroysAWindowStillOpen) {
  ScopedChainEntry chain(kTestImage);
  // Kept outside the scope, so the handle can still be checked when the dialog object is gone.
  HWND window = nullptr;
  {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    window = dialog.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(window));
}
}  // namespace
