// Step 1: the project-kind key and the step-2 variant that follows the mail kind.
#include "tests/wizard/WizardRunTest.h"

#include "resources/DictionaryKeys.h"
#include "resources/resource.h"

namespace {

// Drives the wizard's first step by clicks and checks what moving on leaves in the dictionary and
// which second step it opens. The table kKinds pairs each project-kind button with its key, and
// OnlyKind turns one key into the full expectation: that key present, the other kinds absent.
// Loops that start several runs end each one before the next, since the dictionary outlives a run.
struct ProjectKind {
  int button;
  const char* key;
};

constexpr ProjectKind kKinds[] = {
    {IDC_S1_APPLICATION, Keys::Main},
    {IDC_S1_APPLET, Keys::Applet},
    {IDC_S1_APPLICATION_MODULE, Keys::Component},
    {IDC_S1_APPLET_MODULE, Keys::AppletBased},
};

// Keys are compared by address, so pass a Keys constant or a kKinds entry, not a string built
// elsewhere with the same text.
Expected OnlyKind(const char* key) {
  Expected expected;
  for (const ProjectKind& kind : kKinds) {
    expected.emplace_back(kind.key, kind.key == key ? std::optional<std::string>("acklak") : std::nullopt);
  }
  return expected;
}

TEST_F(WizardRunTest, EachProjectKindLeavesExactlyItsKey) {
  for (const ProjectKind& kind : kKinds) {
    SCOPED_TRACE(kind.key);
    StartRun("Mailer");
    Click(kind.button);
    Next();
    ExpectEntries(OnlyKind(kind.key));
    ExpectEntries({{Keys::ClassName, "Mailer"}});
    Frame().End();
  }
}

TEST_F(WizardRunTest, ChangingTheKindOnASecondPassLeavesOnlyTheNewKey) {
  for (std::size_t first = 0; first < std::size(kKinds); ++first) {
    // Each kind is followed by its neighbour in the table; after the last one, index 3, (3 + 1) %
    // 4 leads back to the first.
    const ProjectKind& then = kKinds[(first + 1) % std::size(kKinds)];
    SCOPED_TRACE(std::string(kKinds[first].key) + " then " + then.key);
    StartRun("Mailer");
    Click(kKinds[first].button);
    Next();
    Back();
    // The window was kept: the buttons show the earlier choice.
    EXPECT_TRUE(Checked(kKinds[first].button));
    Click(then.button);
    Next();
    ExpectEntries(OnlyKind(then.key));
    Frame().End();
  }
}

TEST_F(WizardRunTest, AKindKeyLeftByAnEarlierRunGoes) {
  // Puts the key in before the run starts. Step 1 is then left untouched, so its default, the
  // application, must be the only kind remaining.
  Wizard().m_TemplateDict[Keys::Component] = Markers::ProjectKind;
  StartRun("Mailer");
  Next();
  ExpectEntries(OnlyKind(Keys::Main));
}

TEST_F(WizardRunTest, TheMailKindPicksTheSecondStep) {
  struct Case {
    const char* name;
    std::vector<int> clicks;  // on step 1, in order
    UINT expected;
  } cases[] = {
      {"untouched", {}, IDD_STEP2_SUPPORT},
      {"person to person", {IDC_S1_PERSON_TO_PERSON}, IDD_STEP2_PERSON},
      {"person, then support", {IDC_S1_PERSON_TO_PERSON, IDC_S1_TECH_SUPPORT}, IDD_STEP2_SUPPORT},
      {"support clicked twice", {IDC_S1_TECH_SUPPORT, IDC_S1_TECH_SUPPORT}, IDD_STEP2_SUPPORT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRun("Mailer");
    for (int id : c.clicks) Click(id);
    Next();
    EXPECT_EQ(Frame().CurrentStep()->GetTemplateID(), c.expected);
    Frame().End();
  }
}

TEST_F(WizardRunTest, SwitchingTheMailKindOnTheWayBackSwitchesTheVariant) {
  StartRun("Mailer");
  Next();
  WizardStepDialog* support = Frame().CurrentStep();
  NextTo(3);
  BackTo(1);
  Click(IDC_S1_PERSON_TO_PERSON);
  Next();
  EXPECT_EQ(Frame().CurrentStep()->GetTemplateID(), UINT(IDD_STEP2_PERSON));
  Next();
  Back();
  // Back from step 3 returns the variant now chosen.
  EXPECT_EQ(Frame().CurrentStep()->GetTemplateID(), UINT(IDD_STEP2_PERSON));
  Back();
  Click(IDC_S1_TECH_SUPPORT);
  Next();
  // The same object is expected, not just the same template: the support step is kept while the
  // other variant is in use.
  EXPECT_EQ(Frame().CurrentStep(), support);
}

TEST_F(WizardRunTest, ClassNameCopiesRootAsGiven) {
  StartRun("mailer_Tool$2");
  Next();
  ExpectEntries({{Keys::ClassName, "mailer_Tool$2"}});
}

}  // namespace
