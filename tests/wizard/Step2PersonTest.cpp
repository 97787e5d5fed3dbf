// Step 2 for person-to-person mail: the page decides every key of its rows.
#include "tests/wizard/WizardRunTest.h"

#include "resources/DictionaryKeys.h"
#include "resources/resource.h"

namespace {

// Checks that leaving the person-to-person step writes or removes each key of its rows, whatever
// the dictionary held before. PersonStepTest brings the wizard to that step, the tests click and
// type there, and Next makes the page store its state, so expectations come after Next. An entry
// paired with kAbsent must be missing from the dictionary, not merely empty.
const std::optional<std::string> kAbsent = std::nullopt;
const std::string kFlag = Markers::FieldFlag;

class PersonStepTest : public WizardRunTest {
 protected:
  // A failed ASSERT_EQ returns from this helper only; the calling test goes on and reports its own
  // failures after it.
  void ToPersonStep() {
    StartRun("Mailer");
    Click(IDC_S1_PERSON_TO_PERSON);
    Next();
    ASSERT_EQ(Frame().CurrentStep()->GetTemplateID(), UINT(IDD_STEP2_PERSON));
  }
};

// The keys of the support variant alone, all absent.
Expected NoSupportOnlyKeys() {
  Expected expected = {{Keys::FieldVersion, kAbsent}, {Keys::FieldVersionVisible, kAbsent},
                       {Keys::FieldVersionValue, kAbsent}, {Keys::FieldOs, kAbsent},
                       {Keys::FieldOsVisible, kAbsent}, {Keys::NField, kAbsent}};
  // Covers indexes 0 to 9 for each prefix, so a custom field left behind at a higher index than
  // the test used is found too.
  for (int index = 0; index < 10; ++index) {
    for (const char* prefix : kCustomFieldPrefixes) expected.emplace_back(IndexedKey(prefix, index).str(), kAbsent);
  }
  return expected;
}

TEST_F(PersonStepTest, UntouchedThePageShowsNoRowsAndNoValues) {
  ToPersonStep();
  Next();
  // The run's defaults made every row visible with two values; the page shows neither.
  ExpectEntries({{Keys::FieldUserName, kFlag}, {Keys::FieldMailFrom, kFlag}, {Keys::FieldMailTo, kFlag},
                 {Keys::FieldSubject, kFlag}, {Keys::FieldHost, kFlag},
                 {Keys::FieldUserNameVisible, kAbsent}, {Keys::FieldMailFromVisible, kAbsent},
                 {Keys::FieldMailToVisible, kAbsent}, {Keys::FieldSubjectVisible, kAbsent},
                 {Keys::FieldHostVisible, kAbsent}, {Keys::FieldMailToValue, kAbsent},
                 {Keys::FieldSubjectValue, kAbsent}, {Keys::FieldHostReadOnly, kAbsent}});
}

TEST_F(PersonStepTest, BoxesAndEditsSetTheirKeys) {
  ToPersonStep();
  Click(IDC_P2P_MAILTO_VISIBLE);
  Click(IDC_P2P_MAILTO_READONLY);
  SetText(IDC_P2P_MAILTO_VALUE, "help@example.org");
  Click(IDC_P2P_HOST_VISIBLE);
  // A single space counts as a value and is stored as it is; only an empty edit removes the key,
  // as the second pass shows.
  SetText(IDC_P2P_USERNAME_VALUE, " ");
  Next();
  ExpectEntries({{Keys::FieldMailToVisible, kFlag}, {Keys::FieldMailToReadOnly, kFlag},
                 {Keys::FieldMailToValue, "help@example.org"}, {Keys::FieldHostVisible, kFlag},
                 {Keys::FieldHostReadOnly, kAbsent}, {Keys::FieldUserNameValue, " "},
                 {Keys::FieldSubjectVisible, kAbsent}});

  // Unchecking and emptying on a second pass removes the keys again; the same choices twice
  // give the same dictionary.
  Back();
  Click(IDC_P2P_MAILTO_READONLY);
  SetText(IDC_P2P_MAILTO_VALUE, "");
  Next();
  ExpectEntries({{Keys::FieldMailToVisible, kFlag}, {Keys::FieldMailToReadOnly, kAbsent},
                 {Keys::FieldMailToValue, kAbsent}});
  const Dictionary once = Snapshot();
  Back();
  Next();
  EXPECT_EQ(Snapshot(), once);
}

TEST_F(PersonStepTest, KeysOfTheSupportVariantGoWhenThisVariantIsLeft) {
  StartRun("Mailer");
  Next();
  Click(IDC_SUP_VERSION_INCLUDE);
  SetText(IDC_SUP_VERSION_VALUE, "Build 7");
  Click(IDC_SUP_OS_INCLUDE);
  Click(IDC_SUP_PRODUCT_INCLUDE);
  SetText(IDC_SUP_CUSTOM_COUNT, "3");
  Next();
  // NField is 4 because the included product takes one field beside the 3 custom ones. This also
  // proves that the support keys were there before the switch, so their absence below means
  // something.
  ExpectEntries({{Keys::NField, "4"}, {Keys::FieldOs, kFlag}});

  BackTo(1);
  Click(IDC_S1_PERSON_TO_PERSON);
  Next();
  Click(IDC_P2P_SUBJECT_VISIBLE);
  Next();
  ExpectEntries(NoSupportOnlyKeys());
  ExpectEntries({{Keys::FieldSubjectVisible, kFlag}, {Keys::FieldUserNameVisible, kAbsent}});
}

}  // namespace
