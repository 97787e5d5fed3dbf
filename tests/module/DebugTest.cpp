// The assertion report and the trace output, answered by a test message-box provider.
#include "wizard/Debug.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/CWinApp.h"
#include "platform/classlib/Resources.h"
#include "platform/classlib/Window.h"

namespace {

// Replaces the debugger output and the message box by recorders, so failed assertions run without
// anyone to answer them. A report first writes its line to the debugger, then asks through a box
// unless one is already open, and the answer decides whether the program goes on, breaks or ends.
// The fixture holds the answer to give and both records, and the tests compare these with the
// expected site.
constexpr const char* kBreakLine = "DebugBreak: no debugger attached, going on\n";

// Holds its own copies of the texts, so they can be compared after the call that opened the box
// has returned.
struct BoxRequest {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

std::string DebuggerLine(const std::string& message) { return "Assertion Failed: " + message + "\n"; }

// __FILE__ matches what the assertion macro reports because both expand in this file.
std::string Site(int line) { return std::string("File ") + __FILE__ + ", Line " + std::to_string(line); }

class DebugTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDebugOutputSink([this](std::string_view text) { m_output.emplace_back(text); });
    SetMessageBoxProvider([this](const MessageBoxRequest& request) {
      m_boxes.push_back({request.owner, std::string(request.text), std::string(request.caption), request.type});
      // Runs while the box still counts as open, which lets a test raise a second report inside
      // the first.
      if (m_insideBox) m_insideBox();
      return m_nAnswer;
    });
  }
  void TearDown() override {
    SetDebugOutputSink(nullptr);
    SetMessageBoxProvider(nullptr);
    // The nesting count rests at -1; another value would mean that a report was entered and not
    // left.
    EXPECT_EQ(AssertNesting, -1);
  }

  int m_nAnswer = IDIGNORE;
  std::function<void()> m_insideBox;
  std::vector<std::string> m_output;
  std::vector<BoxRequest> m_boxes;
};

TEST_F(DebugTest, IgnoredAssertionShowsTheSiteInTheBoxAndOnTheDebuggerAndGoesOn) {
  bool carriedOn = false;
  // Names the line of the assertion just below, so nothing may be put between the two.
  const int line = __LINE__ + 1;
  TIDEWELL_ASSERT(1 + 1 == 3);
  carriedOn = true;

  EXPECT_TRUE(carriedOn);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, Site(line));
  EXPECT_EQ(m_boxes[0].caption, "Assertion Failed!");
  EXPECT_EQ(m_boxes[0].type, 0x12012u);
  EXPECT_EQ(m_boxes[0].owner, nullptr);
  EXPECT_EQ(m_output, std::vector<std::string>{DebuggerLine(Site(line))});
}

TEST_F(DebugTest, HoldingConditionReportsNothing) {
  TIDEWELL_ASSERT(2 + 2 == 4);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_TRUE(m_output.empty());
}

// With no debugger attached, the break only writes its line and the test continues.
TEST_F(DebugTest, RetryBreaksAtTheSite) {
  m_nAnswer = IDRETRY;
  const int line = __LINE__ + 1;
  TIDEWELL_ASSERT(false);
  EXPECT_EQ(m_output, (std::vector<std::string>{DebuggerLine(Site(line)), kBreakLine}));
}

TEST_F(DebugTest, TheBoxBelongsToTheActiveWindow) {
  static const DialogTemplate frameTemplate{1, WS_POPUP, 0, 0, 100, 100, "", "", 0, {}};
  HWND frame = CreateWindowFromTemplate(frameTemplate, nullptr, nullptr);
  SetActiveWindow(frame);
  TIDEWELL_ASSERT(false);
  // The window stops being active before it is destroyed, so no later box can get it as owner.
  // Afterwards its handle is only compared.
  SetActiveWindow(nullptr);
  DestroyWindowTree(frame);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].owner, frame);
}

// The outer line is written before its box opens, so it comes first. The inner report adds its own
// line and the break line but no second box.
TEST_F(DebugTest, ReportMadeWhileABoxIsOpenBreaksAtOnceWithoutABox) {
  int innerLine = 0;
  m_insideBox = [&] {
    m_insideBox = nullptr;
    innerLine = __LINE__ + 1;
    TIDEWELL_ASSERT(false);
  };
  const int outerLine = __LINE__ + 1;
  TIDEWELL_ASSERT(false);

  EXPECT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_output, (std::vector<std::string>{DebuggerLine(Site(outerLine)), DebuggerLine(Site(innerLine)),
                                                kBreakLine}));
}

TEST_F(DebugTest, AFileNameTooLongForTheMessageIsCutNotOverrun) {
  const std::string longName(700, 'd');
  // False is the result for the answer Ignore, which the fixture gives by default.
  EXPECT_FALSE(ReportAssertion(longName.c_str(), 12));
  ASSERT_EQ(m_boxes.size(), 1u);
  // The message is cut to 519 characters: "File " takes 5 and 514 of the 700 letters remain, so
  // the line number is lost.
  EXPECT_EQ(m_boxes[0].text, ("File " + longName).substr(0, 519));
  ASSERT_EQ(m_output.size(), 1u);
  EXPECT_EQ(m_output[0], DebuggerLine(m_boxes[0].text));
}

using DebugDeathTest = DebugTest;

TEST_F(DebugDeathTest, AbortOrABoxThatCannotAppearEndsTheProcess) {
  // An answer of 0 stands for a box that could not be shown.
  for (int answer : {IDABORT, 0}) {
    m_nAnswer = answer;
    // The assertion runs in a child process, so this one survives to try the next answer.
    EXPECT_DEATH(TIDEWELL_ASSERT(false), "") << "answer " << answer;
  }
}

TEST_F(DebugTest, TraceWritesTheTextAfterTheApplicationNameWhenThereIsOne) {
  Trace("%s %d\n", "count", 42);
  {
    // The name is put in front only while an application object exists, hence the inner block.
    CWinApp app("tidewell");
    Trace("%s %d\n", "count", 43);
  }
  EXPECT_EQ(m_output, (std::vector<std::string>{"count 42\n", "tidewell: count 43\n"}));
  EXPECT_TRUE(m_boxes.empty());
}

// Text of 511 characters passes whole. At 512 and above the assertion is raised first, then the
// first 511 characters are written, so the output holds two entries.
TEST_F(DebugTest, TraceOfAFullBufferRaisesTheAssertionAndWritesTheTextCut) {
  struct Case {
    std::size_t length;
    bool asserts;
  };
  for (Case c : {Case{511, false}, Case{512, true}, Case{2000, true}}) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    m_output.clear();
    m_boxes.clear();
    const std::string text(c.length, 'x');
    Trace("%s", text.c_str());
    if (!c.asserts) {
      EXPECT_TRUE(m_boxes.empty());
      EXPECT_EQ(m_output, std::vector<std::string>{text});
      continue;
    }
    ASSERT_EQ(m_boxes.size(), 1u);
    // The line number is left open so that edits to that source do not break the test.
    EXPECT_TRUE(m_boxes[0].text.starts_with("File wizard/Debug.cpp, Line ")) << m_boxes[0].text;
    ASSERT_EQ(m_output.size(), 2u);
    EXPECT_EQ(m_output[0], DebuggerLine(m_boxes[0].text));
    EXPECT_EQ(m_output[1], text.substr(0, 511));
  }
}

}  // namespace
