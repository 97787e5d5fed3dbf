// Dialog data exchange: loading fills the controls; saving reads them back, and a failure
// shows its message, stops the pass and puts the focus on the failing control.
#include "platform/classlib/DataExchange.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/CWinApp.h"
#include "tests/platform/TestResources.h"

namespace {
using namespace test_ids;

// Drives dialog data exchange in both directions: UpdateData(FALSE) writes members into controls,
// UpdateData(TRUE) reads them back in the order DoDataExchange binds them. The fixture creates the
// dialog with binding switched on and records message boxes; a test then puts text into controls,
// saves, and looks at members, boxes and focus. Members exchanged before a failure keep their new
// values, those after it their old ones.
class DataExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Create: with the flag off DoDataExchange returns before it binds
    // anything, and the controls would not receive the members.
    dialog.m_bExchange = TRUE;
    ASSERT_TRUE(dialog.Create());  // OnInitDialog loads the members into the controls
  }
  std::string Text(int id) const { return dialog.m_hWnd->FindChild(id)->text; }
  void SetText(int id, const char* text) { dialog.GetDlgItem(id)->SetWindowText(text); }

  // Destruction runs in reverse order, so the dialog goes first, then the recorder, then the chain
  // entry that supplied the template.
  ScopedChainEntry chain{kTestImage};
  MessageBoxRecorder boxes;
  TestDialog dialog;
};

TEST_F(DataExchange, InitialisationFillsTheControlsFromTheMembers) {
  EXPECT_EQ(Text(kName), "initial");
  EXPECT_EQ(Text(kCount), "3");
  EXPECT_EQ(Text(kAfterCount), "after");
  // The smallest int is written as a difference because 2147483648 on its own does not fit a
  // 32-bit int.
  dialog.m_nCount = -2147483647 - 1;
  dialog.m_bCheck = 1;
  EXPECT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(Text(kCount), "-2147483648");
  EXPECT_EQ(dialog.m_hWnd->FindChild(kCheck)->check, BST_CHECKED);
}

TEST_F(DataExchange, AcceptsWholeIntegersAsPercentDReadsThem) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"0", 0}, {"42", 42}, {"  7", 7}, {"7  ", 7}, {"\t-12 ", -12}, {"+5", 5},
               {"007", 7}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) {
    SetText(kCount, c.text);
    EXPECT_TRUE(dialog.UpdateData(TRUE)) << c.text;
    EXPECT_EQ(dialog.m_nCount, c.value) << c.text;
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DataExchange, AFailingIntegerStopsThePassAndTakesTheFocus) {
  // Blank texts, trailing characters, a doubled or detached sign, and the values one beyond either
  // int limit.
  const char* rejected[] = {"", "  ", "abc", "12abc", "1 2", "1.5", "+", "-", "+-3", "- 3", "0x10", "2147483648",
                            "-2147483649"};
  for (const char* text : rejected) {
    SCOPED_TRACE(text);
    boxes.boxes.clear();
    dialog.m_strName = "member";
    dialog.m_nCount = 9;
    dialog.m_strAfterCount = "member";
    SetText(kName, "typed");
    SetText(kCount, text);
    SetText(kAfterCount, "typed later");
    // Clears the focus left by the previous round, so finding it on kCount must be the work of
    // this pass.
    SetFocus(nullptr);

    EXPECT_FALSE(dialog.UpdateData(TRUE));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Please enter an integer.");
    EXPECT_EQ(boxes.boxes[0].caption, "Tidewell");
    EXPECT_EQ(boxes.boxes[0].owner, dialog.m_hWnd);
    EXPECT_EQ(boxes.boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(GetFocus(), dialog.m_hWnd->FindChild(kCount));
    EXPECT_EQ(dialog.m_strName, "typed");         // exchanged before the failure
    EXPECT_EQ(dialog.m_nCount, 9);                // left alone
    EXPECT_EQ(dialog.m_strAfterCount, "member");  // never reached
  }
}

TEST_F(DataExchange, MessageCaptionIsTheApplicationsName) {
  CWinApp app("tidewell-test");
  SetText(kCount, "x");
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "tidewell-test");
}

TEST_F(DataExchange, AMissingControlIsAFailure) {
  // Both calls share one CDataExchange, which carries the failure from the first to the second.
  // The kCount control holds 3 from initialisation, so count staying 1 shows that the second call
  // read nothing.
  CDataExchange dx(&dialog, TRUE);
  CString value = "kept";
  DDX_Text(&dx, kMissing, value);
  int count = 1;
  DDX_Text(&dx, kCount, count);  // skipped after the failure
  EXPECT_TRUE(dx.Failed());
  EXPECT_EQ(dx.FailedControlID(), kMissing);
  EXPECT_EQ(value, "kept");
  EXPECT_EQ(count, 1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Control 1999 is missing from the dialog.");
}

TEST(DataExchangeWithoutWindow, FailsRatherThanReadingNothing) {
  MessageBoxRecorder boxes;
  TestDialog dialog;
  dialog.m_bExchange = TRUE;
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  dialog.m_bExchange = FALSE;
  EXPECT_TRUE(dialog.UpdateData(TRUE));  // nothing bound: nothing can fail
}
}  // namespace
