// Whole runs: the road of one run, leaving every step untouched, and a second run.
#include "tests/wizard/WizardRunTest.h"

#include "resources/DictionaryKeys.h"
#include "resources/resource.h"

namespace {

// The 25 texts step 1 writes, as the generated program must show them.
Dictionary ProgramTexts() {
  // Both whole-run tests start from this map and add their own entries, so a changed text needs
  // changing here once.
  return {
      {Keys::DialogSuffix, "_Dialog"},
      {Keys::DialogBase, "DialogBase"},
      {Keys::SmtpMail, "SmtpMail"},
      {Keys::JavaExtension, ".java"},
      {Keys::FrameTest, "FrameTest"},
      {Keys::Cancel, "Cancel"},
      {Keys::Accept, "Accept"},
      {Keys::Helvetica, "Helvetica"},
      {Keys::OppSys, "Operating System:"},
      {Keys::Version, "Version:"},
      {Keys::SmtpHost, "SMTP Host:"},
      {Keys::Sea, "Sender Email Address:"},
      {Keys::SenderName, "Sender Name:"},
      {Keys::MailTo, "Mail To:"},
      {Keys::Subject, "Subject:"},
      {Keys::Message, "Message"},
      {Keys::Send, "Send"},
      {Keys::MessageSent, "Message sent."},
      {Keys::TransmitFailMsg, "Mail failed to transmit, try later."},
      {Keys::TestSmtp, "Test SMTP mail"},
      {Keys::SendMail, "Send Mail"},
      {Keys::Exit, "Exit"},
      {Keys::PrepMail, "Preparing mail..."},
      {Keys::CloseSocketError, "Error closing socket."},
      {Keys::ReadSocketError, "Error reading from socket."},
  };
}

// What leaving step 2's support variant untouched writes.
Dictionary DefaultFields(const std::string& recipient) {
  // The recipient is a parameter because callers read it from the module's string table. Read-only
  // keys are left out, since those boxes start unticked and an unticked box writes no key.
  const std::string flag = Markers::FieldFlag;
  return {
      {Keys::FieldUserName, flag},     {Keys::FieldUserNameVisible, flag}, {Keys::FieldMailFrom, flag},
      {Keys::FieldMailFromVisible, flag}, {Keys::FieldMailTo, flag},      {Keys::FieldMailToVisible, flag},
      {Keys::FieldMailToValue, recipient}, {Keys::FieldHost, flag},       {Keys::FieldHostVisible, flag},
      {Keys::FieldSubject, flag},      {Keys::FieldSubjectVisible, flag},  {Keys::FieldSubjectValue, "I Love Skyloom!!"},
  };
}

// Walks all four steps with choices that differ from the defaults, then compares the whole
// dictionary. Unlike ExpectEntries, this also fails on an entry nobody expected.
TEST_F(WizardRunTest, TheRoadOfOneRunLeavesExactlyTheseEntries) {
  WizardFrame& frame = StartRun("Mailer");
  EXPECT_EQ(frame.Platforms(), std::vector<std::string>{"Java Virtual Machine"});
  EXPECT_EQ(frame.StepCount(), 4);

  Click(IDC_S1_TECH_SUPPORT);
  Click(IDC_S1_APPLET);
  Next();
  // The template tells which variant of step 2 the choice in step 1 led to.
  EXPECT_EQ(frame.CurrentStep()->GetTemplateID(), UINT(IDD_STEP2_SUPPORT));
  Click(IDC_SUP_PRODUCT_INCLUDE);
  SetText(IDC_SUP_CUSTOM_COUNT, "2");
  Next();
  Click(IDC_S3_RETRY);
  SetText(IDC_S3_RETRY_MINUTES, "5");
  Next();
  EXPECT_EQ(Items(IDC_S4_CLASSES),
            (std::vector<std::string>{"DialogBase", "SmtpMail", "Mailer", "Mailer_Dialog", "FrameTest"}));
  ASSERT_EQ(frame.Finish(), WizardFrame::Move::Moved);

  // Neither merge nor insert replaces a key that is already in the map, so the three parts must
  // not overlap: a repeated key would silently keep its earlier value. Here 25 program texts, 12
  // default fields and 18 entries of this run make 55.
  Dictionary expected = ProgramTexts();
  expected.merge(DefaultFields(TableText(IDS_DEFAULT_RECIPIENT)));
  expected.insert({
      {Keys::Root, "Mailer"},
      {Keys::ProjTypeJava, "1"},
      {Keys::Applet, "acklak"},
      {Keys::ClassName, "Mailer"},
      {Keys::NField, "3"},
      {"Field_0", "Field_0"},
      {"FieldVisible_0", "FieldVisible_0"},
      {"FieldLabel_0", "Product:"},
      {"Field_1", "Field_1"},
      {"FieldVisible_1", "FieldVisible_1"},
      {"FieldLabel_1", "Custom Label:"},
      {"FieldInitialValue_1", "Default"},
      {"Field_2", "Field_2"},
      {"FieldVisible_2", "FieldVisible_2"},
      {"FieldLabel_2", "Custom Label:"},
      {"FieldInitialValue_2", "Default"},
      {Keys::Title, "Brindle"},
      {Keys::Retry, "5"},
  });
  EXPECT_EQ(Snapshot(), expected);
  EXPECT_TRUE(m_boxes.empty());
}

// The counterpart with no clicks: Main takes the place of Applet, and NField and Retry are missing
// because there are no custom fields and no retry. That leaves 25 + 12 + 5 = 42 entries.
TEST_F(WizardRunTest, LeavingEveryStepUntouchedGivesTheDefaults) {
  WizardFrame& frame = StartRun("Mailer");
  EXPECT_TRUE(Checked(IDC_S1_TECH_SUPPORT));
  EXPECT_TRUE(Checked(IDC_S1_APPLICATION));
  Next();
  EXPECT_EQ(frame.CurrentStep()->GetTemplateID(), UINT(IDD_STEP2_SUPPORT));
  Next();
  EXPECT_EQ(Text(IDC_S3_TITLE), "Brindle");
  EXPECT_EQ(Text(IDC_S3_RETRY_MINUTES), "5");
  EXPECT_TRUE(Checked(IDC_S3_NO_RETRY));
  Next();
  EXPECT_EQ(Text(IDC_S4_FILE_NAME), "DialogBase.java");
  EXPECT_FALSE(frame.CanGoNext());
  // NotAllowed means the frame offers no such move, as on the last step; Refused, used in the step
  // tests, means the step rejected its input.
  EXPECT_EQ(frame.Next(), WizardFrame::Move::NotAllowed);
  ASSERT_EQ(frame.Finish(), WizardFrame::Move::Moved);

  Dictionary expected = ProgramTexts();
  expected.merge(DefaultFields(TableText(IDS_DEFAULT_RECIPIENT)));
  expected.insert({
      {Keys::Root, "Mailer"},
      {Keys::ProjTypeJava, "1"},
      {Keys::Main, "acklak"},
      {Keys::ClassName, "Mailer"},
      {Keys::Title, "Brindle"},
  });
  EXPECT_EQ(Snapshot(), expected);
}

// Shows the dictionary before any step has written to it. The field keys already hold placeholder
// text here, which leaving step 2 replaces for the included rows.
TEST_F(WizardRunTest, StartingARunWritesTheHostEntriesAndTheDefaults) {
  StartRun("Mailer");
  ExpectEntries({
      {Keys::Root, "Mailer"},
      {Keys::ProjTypeWin32, std::nullopt},
      {Keys::ProjTypeJava, "1"},
      {Keys::FieldUserName, "Brindle"},
      {Keys::FieldMailFrom, "Brindle"},
      {Keys::FieldMailTo, "Brindle"},
      {Keys::FieldSubject, "Brindle"},
      {Keys::FieldHost, "Brindle"},
      {Keys::Title, "Brindle"},
      {Keys::FieldMailFromVisible, "Brindle"},
      {Keys::FieldUserNameVisible, "Brindle"},
      {Keys::FieldMailToVisible, "Brindle"},
      {Keys::FieldHostVisible, "Brindle"},
      {Keys::FieldMailToValue, TableText(IDS_DEFAULT_RECIPIENT)},
      {Keys::FieldSubjectVisible, "Brindle"},
      {Keys::FieldSubjectValue, "I Love Skyloom!!"},
  });
  // Sixteen keys are listed above and one of them must be absent, so 15 entries rule out any
  // others.
  EXPECT_EQ(Snapshot().size(), 15u);
  EXPECT_FALSE(Frame().CanGoBack());
  EXPECT_EQ(Frame().Back(), WizardFrame::Move::NotAllowed);
}

// The first run changes two kinds of entry: those that starting a run writes again, such as the
// title and the recipient, and those it does not touch, such as Applet, Retry and NField. The
// second start must restore the former and keep the latter.
TEST_F(WizardRunTest, ASecondRunRewritesTheDefaultsAndKeepsEverythingElse) {
  StartRun("Mailer");
  Click(IDC_S1_APPLET);
  Next();
  // This removes the recipient's entry in the first run, so finding it later proves that the new
  // start wrote it.
  SetText(IDC_SUP_MAILTO_VALUE, "");
  SetText(IDC_SUP_CUSTOM_COUNT, "1");
  Next();
  SetText(IDC_S3_TITLE, "Support");
  Click(IDC_S3_RETRY);
  Next();
  ASSERT_EQ(Frame().Finish(), WizardFrame::Move::Moved);
  // The handle is taken before End, because afterwards it is needed to show that the window is
  // gone.
  HWND stepFour = Frame().CurrentWindow();
  EXPECT_EQ(GetActiveWindow(), stepFour);
  Frame().End();
  EXPECT_FALSE(IsWindow(stepFour));
  EXPECT_EQ(GetActiveWindow(), nullptr);

  WizardFrame& second = StartRun("Mailer");
  ExpectEntries({
      {Keys::Title, "Brindle"},
      {Keys::FieldMailToValue, TableText(IDS_DEFAULT_RECIPIENT)},
      {Keys::Applet, "acklak"},
      {Keys::Retry, "5"},
      {Keys::NField, "1"},
      {"FieldLabel_0", "Custom Label:"},
  });
  // New step objects: the first step shows its initial choices again.
  EXPECT_TRUE(Checked(IDC_S1_APPLICATION));
  EXPECT_FALSE(Checked(IDC_S1_APPLET));
  Next();
  // The dictionary still holds NField "1" from the first run, yet the control shows "0": the step
  // does not load its count from old entries.
  EXPECT_EQ(Text(IDC_SUP_CUSTOM_COUNT), "0");
  EXPECT_EQ(second.StepNumber(), 2);
}

}  // namespace
