// Step 2 for support mail: the rule per row, the custom-field groups and refused counts.
#include "tests/wizard/WizardRunTest.h"

#include <functional>

#include "resources/DictionaryKeys.h"
#include "resources/resource.h"

namespace {

// An expectation without a value means the key must be missing; an empty string would instead
// demand a present key with empty text.
const std::optional<std::string> kAbsent = std::nullopt;
const std::string kFlag = Markers::FieldFlag;

// Puts each test on step 2 with step 1 left as it opens, which leads to the support variant. A
// test then changes controls, calls Next so that the step writes its entries, and compares the
// dictionary.
class SupportStepTest : public WizardRunTest {
 protected:
  void SetUp() override {
    // The base loads the module first; StartRun needs the wizard object that comes with it.
    WizardRunTest::SetUp();
    StartRun("Mailer");
    Next();
  }
};

// Every key of groups from..to-1 absent.
Expected NoGroups(int from, int to) {
  // The upper bound is exclusive: NoGroups(3, 10) covers indexes 3 to 9. At most nine groups are
  // accepted, so index 9 lies one past the highest that can be written.
  Expected expected;
  for (int index = from; index < to; ++index) {
    for (const char* prefix : kCustomFieldPrefixes) expected.emplace_back(IndexedKey(prefix, index).str(), kAbsent);
  }
  return expected;
}

// A custom field with its default settings: the presence and visibility keys hold their own names,
// so index 2 gives Field_2 the text "Field_2", and the read-only key is missing.
Expected CustomGroup(int index) {
  const std::string digit = std::to_string(index);
  return {{"Field_" + digit, "Field_" + digit},
          {"FieldVisible_" + digit, "FieldVisible_" + digit},
          {"FieldReadOnly_" + digit, kAbsent},
          {"FieldLabel_" + digit, "Custom Label:"},
          {"FieldInitialValue_" + digit, "Default"}};
}

// The cases share one dictionary, because StartRun does not empty it, so their order matters. The
// first product case writes FieldInitialValue_0; the next one has no value and passes only if the
// step removes that key. Likewise the negative count follows a case that left three groups behind.
TEST_F(SupportStepTest, RowsAndGroupsFollowTheControls) {
  struct Case {
    const char* name;
    std::function<void(SupportStepTest&)> act;
    Expected expected;
  } cases[] = {
      {"untouched",
       [](SupportStepTest&) {},
       {{Keys::FieldUserName, kFlag}, {Keys::FieldUserNameVisible, kFlag}, {Keys::FieldUserNameReadOnly, kAbsent},
        {Keys::FieldUserNameValue, kAbsent}, {Keys::FieldMailFromValue, kAbsent}, {Keys::FieldHostValue, kAbsent},
        {Keys::FieldMailToReadOnly, kAbsent}, {Keys::FieldSubjectValue, "I Love Skyloom!!"},
        {Keys::FieldVersion, kAbsent}, {Keys::FieldVersionVisible, kAbsent}, {Keys::FieldOs, kAbsent},
        {Keys::FieldOsVisible, kAbsent}, {Keys::NField, kAbsent}, {"Field_0", kAbsent}}},
      {"product with read-only and value",
       [](SupportStepTest& t) {
         // The included product becomes group 0. Its visible box starts ticked and its read-only
         // box unticked, so one click on either reverses that.
         t.Click(IDC_SUP_PRODUCT_INCLUDE);
         t.Click(IDC_SUP_PRODUCT_READONLY);
         t.SetText(IDC_SUP_PRODUCT_VALUE, "Tidewell 1.0");
       },
       {{Keys::NField, "1"}, {"Field_0", "Field_0"}, {"FieldVisible_0", "FieldVisible_0"},
        {"FieldReadOnly_0", "FieldReadOnly_0"}, {"FieldLabel_0", "Product:"},
        {"FieldInitialValue_0", "Tidewell 1.0"}, {"Field_1", kAbsent}}},
      {"product hidden, read-only, no value",
       [](SupportStepTest& t) {
         t.Click(IDC_SUP_PRODUCT_INCLUDE);
         // This click unticks the box, so the visibility key must disappear rather than hold
         // another text.
         t.Click(IDC_SUP_PRODUCT_VISIBLE);
         t.Click(IDC_SUP_PRODUCT_READONLY);
       },
       {{Keys::NField, "1"}, {"Field_0", "Field_0"}, {"FieldVisible_0", kAbsent},
        {"FieldReadOnly_0", "FieldReadOnly_0"}, {"FieldInitialValue_0", kAbsent}}},
      {"three custom fields without the product",
       [](SupportStepTest& t) { t.SetText(IDC_SUP_CUSTOM_COUNT, "3"); },
       {{Keys::NField, "3"}, {"Field_3", kAbsent}}},
      {"a negative count writes no group",
       [](SupportStepTest& t) { t.SetText(IDC_SUP_CUSTOM_COUNT, "-2"); },
       {{Keys::NField, kAbsent}, {"Field_0", kAbsent}}},
      {"nine groups with the product still fit",
       [](SupportStepTest& t) {
         // The product takes index 0 and the eight custom fields follow at 1 to 8, which makes
         // nine, the largest total accepted.
         t.Click(IDC_SUP_PRODUCT_INCLUDE);
         t.SetText(IDC_SUP_CUSTOM_COUNT, "8");
       },
       {{Keys::NField, "9"}, {"FieldLabel_0", "Product:"}, {"FieldLabel_8", "Custom Label:"}}},
      {"version and OS included",
       [](SupportStepTest& t) {
         t.Click(IDC_SUP_VERSION_INCLUDE);
         t.Click(IDC_SUP_OS_INCLUDE);
         t.Click(IDC_SUP_OS_VISIBLE);
       },
       {{Keys::FieldVersion, kFlag}, {Keys::FieldVersionVisible, kFlag}, {Keys::FieldVersionValue, kAbsent},
        {Keys::FieldOs, kFlag}, {Keys::FieldOsVisible, kAbsent}}},
      {"version with a value",
       [](SupportStepTest& t) {
         t.Click(IDC_SUP_VERSION_INCLUDE);
         t.SetText(IDC_SUP_VERSION_VALUE, "Build 7");
       },
       {{Keys::FieldVersion, kFlag}, {Keys::FieldVersionValue, "Build 7"}}},
      {"subject left out loses every key",
       [](SupportStepTest& t) {
         // Read-only is ticked before the row is left out, so its key would be written too if the
         // step looked at that box alone.
         t.Click(IDC_SUP_SUBJECT_READONLY);
         t.Click(IDC_SUP_SUBJECT_INCLUDE);
       },
       {{Keys::FieldSubject, kAbsent}, {Keys::FieldSubjectVisible, kAbsent},
        {Keys::FieldSubjectReadOnly, kAbsent}, {Keys::FieldSubjectValue, kAbsent}}},
      {"boxes of the fixed rows",
       [](SupportStepTest& t) {
         t.Click(IDC_SUP_USERNAME_VISIBLE);
         t.Click(IDC_SUP_HOST_READONLY);
         t.Click(IDC_SUP_MAILFROM_INCLUDE);  // disabled: stays included
       },
       {{Keys::FieldUserName, kFlag}, {Keys::FieldUserNameVisible, kAbsent}, {Keys::FieldHostReadOnly, kFlag},
        {Keys::FieldMailFrom, kFlag}}},
      {"a value of one blank is kept",
       [](SupportStepTest& t) { t.SetText(IDC_SUP_USERNAME_VALUE, " "); },
       {{Keys::FieldUserNameValue, " "}}},
      {"an emptied default removes the value",
       [](SupportStepTest& t) { t.SetText(IDC_SUP_MAILTO_VALUE, ""); },
       {{Keys::FieldMailTo, kFlag}, {Keys::FieldMailToValue, kAbsent}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRun("Mailer");
    Next();
    c.act(*this);
    Next();
    ExpectEntries(c.expected);
  }
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(SupportStepTest, ProductAndTwoCustomFieldsMakeThreeGroups) {
  Click(IDC_SUP_PRODUCT_INCLUDE);
  SetText(IDC_SUP_CUSTOM_COUNT, "2");
  Next();
  ExpectEntries({{Keys::NField, "3"}, {"FieldLabel_0", "Product:"}, {"FieldInitialValue_0", kAbsent}});
  ExpectEntries(CustomGroup(1));
  ExpectEntries(CustomGroup(2));
  ExpectEntries(NoGroups(3, 10));
}

// Back returns to the same step, which must remove what its earlier pass wrote. Going from 3 to 1
// keeps group 0 and has to delete groups 1 and 2.
TEST_F(SupportStepTest, ALowerCountOnASecondPassLeavesNoStaleGroups) {
  const char* counts[] = {"0", "2", "3", "1"};
  // The null entry stands for a missing NField: a count of 0 writes no key rather than "0".
  const char* expected[] = {nullptr, "2", "3", "1"};
  for (std::size_t pass = 0; pass < std::size(counts); ++pass) {
    SCOPED_TRACE(counts[pass]);
    SetText(IDC_SUP_CUSTOM_COUNT, counts[pass]);
    Next();
    // Turns a single digit into a number, '3' - '0' being 3; a count of two digits would need real
    // parsing.
    const int groups = expected[pass] ? expected[pass][0] - '0' : 0;
    ExpectEntries({{Keys::NField, expected[pass] ? std::optional<std::string>(expected[pass]) : kAbsent}});
    for (int index = 0; index < groups; ++index) ExpectEntries(CustomGroup(index));
    ExpectEntries(NoGroups(groups, 10));
    Back();
  }
}

// The limit of nine includes the product, so 9 custom fields pass alone but are refused beside it.
// Adding the product to 2147483647 exceeds an int; a total wrapped to a negative number would
// resemble the negative count that step 2 accepts, so this case demands a refusal.
TEST_F(SupportStepTest, RefusedCountsKeepTheUserAndTheDictionary) {
  struct Case {
    const char* name;
    bool product;
    const char* count;
    const char* message;
  } cases[] = {
      {"letters", false, "abc", "Please enter an integer."},
      {"ten custom fields", false, "10", "Too many custom fields"},
      {"the product and nine custom fields", true, "9", "Too many custom fields"},
      {"the product and the largest count", true, "2147483647", "Too many custom fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRun("Mailer");
    Next();
    if (c.product) Click(IDC_SUP_PRODUCT_INCLUDE);
    // A changed row would show up in the dictionary if the step wrote anything before checking the
    // count.
    SetText(IDC_SUP_SUBJECT_VALUE, "changed");
    SetText(IDC_SUP_CUSTOM_COUNT, c.count);
    const Dictionary before = Snapshot();
    m_boxes.clear();
    // The frame is called directly because the fixture's Next asserts that the move succeeds.
    EXPECT_EQ(Frame().Next(), WizardFrame::Move::Refused);
    EXPECT_EQ(Frame().StepNumber(), 2);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].text.find(c.message), std::string::npos) << m_boxes[0].text;
    // Finish asks the step too.
    EXPECT_EQ(Frame().Finish(), WizardFrame::Move::Refused);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(SupportStepTest, TooManyFieldsIsAnExclamationBox) {
  SetText(IDC_SUP_CUSTOM_COUNT, "12");
  EXPECT_EQ(Frame().Next(), WizardFrame::Move::Refused);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
  // Corrected, the step lets the user go on.
  SetText(IDC_SUP_CUSTOM_COUNT, "9");
  Next();
  ExpectEntries({{Keys::NField, "9"}});
}

}  // namespace
