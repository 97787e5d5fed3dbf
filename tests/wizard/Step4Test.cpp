// Step 4: the class list for each kind, the file of each class, and the list after a change.
#include "tests/wizard/WizardRunTest.h"

#include "resources/resource.h"

namespace {

using ItemList = std::vector<std::string>;

// Offers two ways to reach step 4: ToStepFour starts a new run, so the list is built from nothing,
// while ChangeKind goes back within the same run, so the existing list is adjusted. The two can
// give different orders for the same kind.
class ClassListTest : public WizardRunTest {
 protected:
  void ToStepFour(const std::string& name, int kind) {
    StartRun(name);
    Click(kind);
    NextTo(4);
  }
  void ChangeKind(int kind) {
    BackTo(1);
    Click(kind);
    NextTo(4);
  }
};

TEST_F(ClassListTest, TheListAndTheFileOfEachClassFollowTheKind) {
  struct Case {
    int kind;
    ItemList items;
    // Runs parallel to items: files[i] is the file name shown when items[i] is selected. The test
    // frame and the applet's dialog class have no file of their own and show the project's.
    std::vector<std::string> files;
  } cases[] = {
      {IDC_S1_APPLICATION,
       {"DialogBase", "SmtpMail", "Mailer", "FrameTest"},
       {"DialogBase.java", "SmtpMail.java", "Mailer.java", "Mailer.java"}},
      {IDC_S1_APPLET,
       {"DialogBase", "SmtpMail", "Mailer", "Mailer_Dialog", "FrameTest"},
       {"DialogBase.java", "SmtpMail.java", "Mailer.java", "Mailer.java", "Mailer.java"}},
      {IDC_S1_APPLICATION_MODULE, {"DialogBase", "SmtpMail", "Mailer"}, {"DialogBase.java", "SmtpMail.java", "Mailer.java"}},
      {IDC_S1_APPLET_MODULE, {"DialogBase", "SmtpMail", "Mailer"}, {"DialogBase.java", "SmtpMail.java", "Mailer.java"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ToStepFour("Mailer", c.kind);
    EXPECT_EQ(Items(IDC_S4_CLASSES), c.items);
    EXPECT_EQ(Control(IDC_S4_CLASSES).curSel, 0);
    EXPECT_EQ(Text(IDC_S4_FILE_NAME), "DialogBase.java");
    // Item 0 is already selected on arrival, so the walk starts at the end to make each selection
    // a real change; four items are visited as 3, 2, 1, 0. The test comes before the decrement
    // takes effect, so the unsigned index is never used after wrapping.
    for (std::size_t index = c.items.size(); index-- > 0;) {
      Select(IDC_S4_CLASSES, int(index));
      EXPECT_EQ(Text(IDC_S4_FILE_NAME), c.files[index]) << c.items[index];
    }
    // Finishing from the last step must add nothing to the dictionary.
    const Dictionary before = Snapshot();
    EXPECT_EQ(Frame().Finish(), WizardFrame::Move::Moved);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ClassListTest, ComingBackAfterAChangeOfKindAdjustsTheList) {
  struct Case {
    const char* name;
    int first;
    int then;
    // An applet reached from an application lists Mailer_Dialog last, because FrameTest is already
    // there; reached from a module, it gets both in the usual order.
    ItemList items;
  } cases[] = {
      {"application to applet appends at the end", IDC_S1_APPLICATION, IDC_S1_APPLET,
       {"DialogBase", "SmtpMail", "Mailer", "FrameTest", "Mailer_Dialog"}},
      {"applet to application", IDC_S1_APPLET, IDC_S1_APPLICATION, {"DialogBase", "SmtpMail", "Mailer", "FrameTest"}},
      {"applet to a module", IDC_S1_APPLET, IDC_S1_APPLET_MODULE, {"DialogBase", "SmtpMail", "Mailer"}},
      {"module to module", IDC_S1_APPLICATION_MODULE, IDC_S1_APPLET_MODULE, {"DialogBase", "SmtpMail", "Mailer"}},
      {"module to applet", IDC_S1_APPLET_MODULE, IDC_S1_APPLET,
       {"DialogBase", "SmtpMail", "Mailer", "Mailer_Dialog", "FrameTest"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToStepFour("Mailer", c.first);
    // Moves away from the initial selection, so a reset to item 0 would be noticed.
    Select(IDC_S4_CLASSES, 1);
    ChangeKind(c.then);
    EXPECT_EQ(Items(IDC_S4_CLASSES), c.items);
    // Neither the selection nor the file name is recomputed.
    EXPECT_EQ(Control(IDC_S4_CLASSES).curSel, 1);
    EXPECT_EQ(Text(IDC_S4_FILE_NAME), "SmtpMail.java");
  }
}

TEST_F(ClassListTest, AProjectNamedLikeAListedClassKeepsItsOwnItem) {
  // The search for the test frame's item must not take the project's item that begins alike.
  ToStepFour("FrameTester", IDC_S1_APPLICATION);
  // Leaving the application kind must remove FrameTest at index 3, not FrameTester at index 2.
  ChangeKind(IDC_S1_APPLICATION_MODULE);
  EXPECT_EQ(Items(IDC_S4_CLASSES), (ItemList{"DialogBase", "SmtpMail", "FrameTester"}));
  // The way back must add FrameTest again, even though an item beginning with that text is
  // present.
  ChangeKind(IDC_S1_APPLICATION);
  EXPECT_EQ(Items(IDC_S4_CLASSES), (ItemList{"DialogBase", "SmtpMail", "FrameTester", "FrameTest"}));
}

TEST_F(ClassListTest, ALongProjectNameIsNotCut) {
  // Forty characters plus "_Dialog" give 47, and plus ".java" give 45, so a shorter buffer
  // anywhere on the way would show in the sizes.
  const std::string name(40, 'N');
  ToStepFour(name, IDC_S1_APPLET);
  const ItemList items = Items(IDC_S4_CLASSES);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[3], name + "_Dialog");
  EXPECT_EQ(items[3].size(), 47u);
  Select(IDC_S4_CLASSES, 3);
  EXPECT_EQ(Text(IDC_S4_FILE_NAME), name + ".java");
  EXPECT_EQ(Text(IDC_S4_FILE_NAME).size(), 45u);
}

}  // namespace
