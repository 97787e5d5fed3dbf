// Finish on any step: the same project as Next to the last step and Finish there.
#include "tests/wizard/WizardRunTest.h"

#include <functional>

#include "resources/DictionaryKeys.h"
#include "resources/resource.h"

namespace {

class FinishTest : public WizardRunTest {
 protected:
  // A fresh run (the dictionary keeps entries between runs, so it starts empty here), `walk`
  // played on it, then Finish on the step it leaves shown. Returns the dictionary.
  Dictionary FinishAfter(const std::function<void()>& walk) {
    Wizard().m_TemplateDict.RemoveAll();
    StartRun("Mailer");
    walk();
    EXPECT_EQ(Frame().Finish(), WizardFrame::Move::Moved);
    EXPECT_EQ(Frame().StepNumber(), 4);
    return Snapshot();
  }
};

TEST_F(FinishTest, OnEveryStepGivesWhatNextToTheEndGives) {
  for (int mailKind : {IDC_S1_TECH_SUPPORT, IDC_S1_PERSON_TO_PERSON}) {
    const auto choose = [&] {
      Click(mailKind);
      Click(IDC_S1_APPLET);
    };
    const Dictionary toTheEnd = FinishAfter([&] {
      choose();
      NextTo(4);
    });
    EXPECT_EQ(toTheEnd.count(Keys::Title), 1u);
    for (int step = 1; step <= 4; ++step) {
      SCOPED_TRACE((mailKind == IDC_S1_TECH_SUPPORT ? "support, step " : "person to person, step ") +
                   std::to_string(step));
      EXPECT_EQ(FinishAfter([&] {
                  choose();
                  NextTo(step);
                }),
                toTheEnd);
    }
  }
}

TEST_F(FinishTest, LaterStepsAreLeftAgainWithTheirChoicesOfNow) {
  // Support with the product and two custom fields left forward, then person to person.
  const auto switchedKind = [&] {
    Next();
    Click(IDC_SUP_PRODUCT_INCLUDE);
    SetText(IDC_SUP_CUSTOM_COUNT, "2");
    Next();
    BackTo(1);
    Click(IDC_S1_PERSON_TO_PERSON);
  };
  // A retry left forward, then "None" chosen and never left.
  const auto retryUndone = [&] {
    NextTo(3);
    Click(IDC_S3_RETRY);
    Next();
    Back();
    Click(IDC_S3_NO_RETRY);
    BackTo(1);
  };
  for (const std::function<void()>& walk : {std::function<void()>(switchedKind), std::function<void()>(retryUndone)}) {
    const Dictionary finished = FinishAfter(walk);
    EXPECT_EQ(finished, FinishAfter([&] {
                walk();
                NextTo(4);
              }));
    EXPECT_EQ(finished.count(Keys::NField), 0u);
    EXPECT_EQ(finished.count(Keys::FieldVersion), 0u);
    EXPECT_EQ(finished.count("Field_0"), 0u);
    EXPECT_EQ(finished.count(Keys::Retry), 0u);
  }
}

TEST_F(FinishTest, StopsOnTheFirstStepThatRefusesAndShowsIt) {
  StartRun("Mailer");
  NextTo(3);
  Click(IDC_S3_RETRY);
  SetText(IDC_S3_RETRY_MINUTES, "soon");
  BackTo(1);
  EXPECT_EQ(Frame().Finish(), WizardFrame::Move::Refused);
  EXPECT_EQ(Frame().StepNumber(), 3);
  EXPECT_EQ(Frame().CurrentStep()->GetTemplateID(), UINT(IDD_STEP3));
  EXPECT_EQ(m_boxes.size(), 1u);
}

}  // namespace
