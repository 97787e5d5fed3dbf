// Message maps: commands reach their handlers from the most derived map to the base maps, and
// the control-colour message falls back to the class library's brush.
#include "platform/classlib/MessageMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/TestResources.h"

namespace {
using namespace test_ids;

// Checks how messages sent to a dialog find their handlers through maps chained from the derived
// class to its base. ColouredDialog puts entries for kPush and the colour message in front of
// those of TestDialog. Drive clicks controls and selects in the list, and the handlers append
// names to calls, which the tests compare as an ordered trace. Colour messages are sent directly,
// and the brush that comes back tells which handler answered.
struct ColouredDialog : TestDialog {
  // The address of a local static is distinct and stays the same for the whole run, which is
  // enough for a handle that the tests only compare.
  static HBRUSH OwnBrush() {
    static int brush;
    return reinterpret_cast<HBRUSH>(&brush);
  }

 protected:
  void OnPushHere() { calls.push_back("PushHere"); }
  HBRUSH OnCtlColorHere(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    calls.push_back(pWnd ? "CtlColor " + std::to_string(pWnd->GetDlgCtrlID()) : "CtlColor");
    if (nCtlColor == CTLCOLOR_DLG) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    return OwnBrush();
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColouredDialog, TestDialog)
ON_BN_CLICKED(test_ids::kPush, ColouredDialog::OnPushHere)
ON_WM_CTLCOLOR(ColouredDialog::OnCtlColorHere)
END_MESSAGE_MAP()

class MessageMap : public ::testing::Test {
 protected:
  template <class Dialog>
  void Drive(Dialog& dialog) {
    ASSERT_TRUE(dialog.Create());
    // RadioB has no entry in either map, so four clicks and one valid selection leave four names
    // in the trace.
    for (int id : {kRadioA, kRadioB, kCheck, kPush}) SendMessage(dialog.m_hWnd->FindChild(id), BM_CLICK);
    HWND list = dialog.m_hWnd->FindChild(kList);
    SendMessage(list, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("one"));
    SelectListItem(list, 0);
    SelectListItem(list, 1);  // no such item: nothing selected, nobody told
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 0);
  }

  ScopedChainEntry chain{kTestImage};
};

TEST_F(MessageMap, CommandsReachTheirHandlersByCodeAndId) {
  TestDialog dialog;
  Drive(dialog);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"RadioA", "Check", "Push", "SelChange"}));
  // The list has an entry for its selection change only; the id alone is not enough to match.
  EXPECT_EQ(dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kList, BN_CLICKED)), 0);  // wrong code for the id
  EXPECT_EQ(dialog.calls.size(), 4u);
}

TEST_F(MessageMap, DerivedEntriesComeFirstAndBaseEntriesStillApply) {
  ColouredDialog dialog;
  Drive(dialog);
  // The search ends at the first match: PushHere stands in place of Push, and the base handler is
  // not called as well.
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"RadioA", "Check", "PushHere", "SelChange"}));
}

TEST_F(MessageMap, ControlColourGoesToTheEntryOrTheDefaultBrush) {
  TestDialog plain;
  ASSERT_TRUE(plain.Create());
  AfxCtlColorArgs edit{nullptr, plain.m_hWnd->FindChild(kName), 1};
  EXPECT_EQ(plain.SendMessage(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&edit)),
            reinterpret_cast<LRESULT>(AfxDefaultCtlColorBrush()));
  EXPECT_NE(AfxDefaultCtlColorBrush(), nullptr);

  ColouredDialog coloured;
  ASSERT_TRUE(coloured.Create());
  // The 1 differs from CTLCOLOR_DLG, so the handler returns its own brush for the edit control,
  // while the request for the dialog itself goes on to the base class.
  AfxCtlColorArgs control{nullptr, coloured.m_hWnd->FindChild(kName), 1};
  AfxCtlColorArgs self{nullptr, coloured.m_hWnd, CTLCOLOR_DLG};
  EXPECT_EQ(coloured.SendMessage(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&control)),
            reinterpret_cast<LRESULT>(ColouredDialog::OwnBrush()));
  EXPECT_EQ(coloured.SendMessage(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&self)),
            reinterpret_cast<LRESULT>(AfxDefaultCtlColorBrush()));
  EXPECT_EQ(coloured.calls, (std::vector<std::string>{"CtlColor 1030", "CtlColor 200"}));
}

TEST(CCmdTargetMap, TheRootMapIsEmpty) {
  CCmdTarget target;
  EXPECT_EQ(target.FindMessageEntry(WM_COMMAND, BN_CLICKED, 0), nullptr);
  EXPECT_EQ(target.GetMessageMap()->pBaseMap, nullptr);
}
}  // namespace
