// Laying an update's new answers over the recorded ones.
#include "host/answers/RecordedAnswers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/base/HostError.h"

namespace {

// Reads a record text with Read and lays fresh answers over it with Under, which returns the
// combined answers and notes the recorded ones it drops as misfits. Results are compared as text,
// so the order of the answers counts as much as their values. Text is held to the same header form
// that Read takes, and a text lacking either header line must end in a HostError.
const char kRecord[] =
    "# tidewell 1.0.0.1\n"
    "# name Mailer\n"
    "mail=support\n"
    "title=Recorded\n"
    "product=on\n"
    "product.value=Tidewell\n"
    "version=off\n"
    "custom=2\n";

// The combined answers as "KEY=VALUE" lines, in the order they are given.
std::string Lines(const Answers& answers) {
  std::string lines;
  for (const Answer& answer : answers.All()) lines += answer.key->name + "=" + answer.value + "\n";
  return lines;
}

}  // namespace

TEST(RecordedAnswers, ReadsTheHeaderAndTheAnswers) {
  const RecordedAnswers record = RecordedAnswers::Read(".tidewell/answers", kRecord);
  EXPECT_EQ(record.Version(), "1.0.0.1");
  EXPECT_EQ(record.Name(), "Mailer");
  // Only the six KEY=VALUE lines count as answers; the two header lines are reached through
  // Version and Name.
  EXPECT_EQ(record.All().All().size(), 6u);
  EXPECT_EQ(RecordedAnswers::Text("1.0.0.1", "Mailer", "mail=support\n"),
            "# tidewell 1.0.0.1\n# name Mailer\nmail=support\n");
}

// A recorded answer replaced by a fresh one goes without a note; only misfits are noted. With
// title=New and custom=1, the four other recorded answers keep their order and the fresh two
// follow in the order given, so title moves from second place to fifth.
TEST(RecordedAnswers, NewAnswersOverrideAndMisfitsAreDropped) {
  const struct {
    std::vector<const char*> fresh;
    const char* combined;
    std::vector<std::string> notes;
  } cases[] = {
      {{}, "mail=support\ntitle=Recorded\nproduct=on\nproduct.value=Tidewell\nversion=off\ncustom=2\n", {}},
      {{"title=New", "custom=1"}, "mail=support\nproduct=on\nproduct.value=Tidewell\nversion=off\ntitle=New\ncustom=1\n",
       {}},
      // A row switched off takes its recorded answers with it.
      {{"product=off"}, "mail=support\ntitle=Recorded\nversion=off\ncustom=2\nproduct=off\n",
       {"dropped the recorded answer product.value=Tidewell: product=off"}},
      // Person-to-person mail has no support-only rows and no custom fields.
      {{"mail=person"}, "title=Recorded\nmail=person\n",
       {"dropped the recorded answer product=on: it does not fit mail=person",
        "dropped the recorded answer product.value=Tidewell: it does not fit mail=person",
        "dropped the recorded answer version=off: it does not fit mail=person",
        "dropped the recorded answer custom=2: it does not fit mail=person"}},
  };
  // One record serves every case, so each expected result also relies on Under leaving it
  // unchanged by the cases before.
  const RecordedAnswers record = RecordedAnswers::Read(".tidewell/answers", kRecord);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.combined);
    Answers fresh;
    for (const char* answer : c.fresh) fresh.AddArgument(answer);
    std::vector<std::string> notes;
    EXPECT_EQ(Lines(record.Under(fresh, notes)), c.combined);
    EXPECT_EQ(notes, c.notes);
  }
}

// Read takes custom=9 without complaint; the limit of 8 comes into play only once the fresh
// product=on joins it. The recorded answer gives way, not the fresh one.
TEST(RecordedAnswers, ARecordedCountThatNoLongerFitsBesideTheProductRowIsDropped) {
  const RecordedAnswers record = RecordedAnswers::Read(".tidewell/answers", "# tidewell 1.0.0.1\n# name M\ncustom=9\n");
  Answers fresh;
  fresh.AddArgument("product=on");
  std::vector<std::string> notes;
  const Answers combined = record.Under(fresh, notes);
  EXPECT_EQ(Lines(combined), "product=on\n");
  EXPECT_EQ(notes, std::vector<std::string>{"dropped the recorded answer custom=9: at most 8 custom fields fit with "
                                            "product=on"});
  // No expectation is needed here: an exception from this call would fail the test.
  combined.CheckFitsMail();
}

TEST(RecordedAnswers, AFileWithoutTheHeaderIsNoRecord) {
  // The last text has the version line but no name line, which shows that one header line alone is
  // not enough.
  for (const char* text : {"", "mail=support\n", "# tidewell 1.0.0.1\nmail=support\n"}) {
    try {
      RecordedAnswers::Read("R", text);
      // Reached only if Read returns instead of throwing; the failure is recorded and the loop
      // goes on to the next text.
      ADD_FAILURE() << text;
    } catch (const HostError& error) {
      EXPECT_EQ(error.Status(), ExitStatus::InputRefused);
      EXPECT_NE(std::string(error.what()).find("R: not a tidewell record"), std::string::npos);
    }
  }
}
