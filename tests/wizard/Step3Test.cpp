// Step 3: the title and the retry interval.
#include "tests/wizard/WizardRunTest.h"

#include "resources/DictionaryKeys.h"
#include "resources/resource.h"

namespace {

// Plays the retry buttons, the minutes and the title on step 3, then checks what leaving the step
// put into the dictionary, or that a refused Next changed nothing and showed one message. Each
// case starts a fresh run and walks to the step again. An absent entry, as here, differs from one
// that holds an empty text.
const std::optional<std::string> kAbsent = std::nullopt;

class RetryStepTest : public WizardRunTest {
 protected:
  void ToStepThree() {
    StartRun("Mailer");
    NextTo(3);
  }
};

TEST_F(RetryStepTest, TheChoiceDecidesRetry) {
  struct Case {
    const char* name;
    int button;  // 0: untouched
    const char* minutes;  // nullptr: untouched
    std::optional<std::string> retry;
  } cases[] = {
      {"untouched", 0, nullptr, kAbsent},
      {"retry every 10", IDC_S3_RETRY, "10", "10"},
      {"retry every 0", IDC_S3_RETRY, "0", "0"},
      {"beyond an int of milliseconds", IDC_S3_RETRY, "35792", "35792"},
      {"the largest interval", IDC_S3_RETRY, "2147483647", "2147483647"},
      {"blanks around the minutes, as step 2 takes its count", IDC_S3_RETRY, " 5 ", "5"},
      {"a plus sign", IDC_S3_RETRY, "+5", "5"},
      {"retry with the default minutes", IDC_S3_RETRY, nullptr, "5"},
      {"none ignores any minutes text", IDC_S3_NO_RETRY, "soon", kAbsent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToStepThree();
    if (c.button != 0) Click(c.button);
    if (c.minutes != nullptr) SetText(IDC_S3_RETRY_MINUTES, c.minutes);
    Next();
    // The title is untouched in these cases, so its default is stored. The last case expects no
    // retry entry although the case before it stored "5".
    ExpectEntries({{Keys::Retry, c.retry}, {Keys::Title, "Brindle"}});
  }
  EXPECT_TRUE(m_boxes.empty());
}

// A leading zero gets its own message with the number to type: " +007" loses its blank and sign
// and is answered with 7, "00" with 0. A single "0" is accepted. 2147483648 is one above the
// largest interval.
TEST_F(RetryStepTest, MinutesTheSenderCannotTakeAreRefusedSayingWhy) {
  const std::string notWhole = "Please enter the retry interval as a whole number of minutes from 0 to 2147483647.";
  struct Case {
    const char* minutes;
    std::string refusal;
  } cases[] = {
      {"", notWhole},
      {"2147483648", notWhole},
      {"9999999999", notWhole},
      {"99999999999", notWhole},
      {"-1", notWhole},
      {"+-5", notWhole},
      {"++5", notWhole},
      {"five", notWhole},
      {"5 5", notWhole},
      {"08", "Please enter the retry interval without a leading zero: 8."},
      {"05", "Please enter the retry interval without a leading zero: 5."},
      {" +007", "Please enter the retry interval without a leading zero: 7."},
      {"00", "Please enter the retry interval without a leading zero: 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.minutes + "\"");
    ToStepThree();
    Click(IDC_S3_RETRY);
    SetText(IDC_S3_RETRY_MINUTES, c.minutes);
    // Taken after the walk to step 3, which stores entries itself, so that only the refused move
    // is compared.
    const Dictionary before = Snapshot();
    // Drops the boxes of earlier cases; exactly one may come from this Next.
    m_boxes.clear();
    EXPECT_EQ(Frame().Next(), WizardFrame::Move::Refused);
    EXPECT_EQ(Frame().StepNumber(), 3);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, c.refusal);
    EXPECT_EQ(m_boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
  }
}

TEST_F(RetryStepTest, ASecondPassDecidesAndTheTitleIsTakenAsTyped) {
  ToStepThree();
  Click(IDC_S3_RETRY);
  SetText(IDC_S3_RETRY_MINUTES, "10");
  SetText(IDC_S3_TITLE, "");
  Next();
  // An emptied title is stored as an empty text, not left out.
  ExpectEntries({{Keys::Retry, "10"}, {Keys::Title, ""}});

  Back();
  Click(IDC_S3_NO_RETRY);
  SetText(IDC_S3_TITLE, "Write to \"support\"");
  // Choosing no retry keeps the typed minutes in the field, yet the entry stored on the first pass
  // must go.
  EXPECT_EQ(Text(IDC_S3_RETRY_MINUTES), "10");
  Next();
  ExpectEntries({{Keys::Retry, kAbsent}, {Keys::Title, "Write to \"support\""}});
}

}  // namespace
