// System services: debugger output, message boxes, breakpoints, counters, the active window,
// and the class library's message box and abort routine.
#include "platform/win32/Win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/CWinApp.h"
#include "tests/platform/TestResources.h"

namespace {
// Tests system services that mostly act on shared state: the debug sink, the message-box provider,
// the active window and the current application. A test sets that state, calls the service,
// compares what arrived and puts the state back, since a later test would meet what was left.
// UnderDebugger reads the TracerPid line of /proc/self/status, where a number other than zero
// means a tracer is attached; the breakpoint test is then skipped.
bool UnderDebugger() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("TracerPid:", 0) == 0) return std::stol(line.substr(10)) != 0;
  }
  return false;
}

TEST(DebugOutput, GoesToTheSinkOrNowhere) {
  OutputDebugStringA("lost\n");  // no sink: nothing happens
  DebugOutputRecorder output;
  OutputDebugStringA("one\n");
  // A null text adds nothing and does not disturb the next line. No line end is added either, so
  // the result stops at "two".
  OutputDebugStringA(nullptr);
  OutputDebugStringA("two");
  EXPECT_EQ(output.text, "one\ntwo");
}

TEST(DebugOutput, TextsFromSeveralThreadsReachTheSinkOneAtATime) {
  std::atomic<int> inside = 0;
  std::atomic<int> most = 0;
  // A plain int is enough only because calls to the sink do not overlap; four writers with five
  // lines each must give 20.
  int lines = 0;
  SetDebugOutputSink([&](std::string_view) {
    const int now = ++inside;
    most = std::max(most.load(), now);
    // Staying inside for a moment gives the other writers time to enter, so missing serialisation
    // would show up in most.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++lines;
    --inside;
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([] {
      for (int i = 0; i < 5; ++i) OutputDebugStringA("line\n");
    });
  }
  for (std::thread& writer : writers) writer.join();
  // The sink refers to locals of this test, so it has to go before they do, and only after the
  // writers are joined.
  SetDebugOutputSink(nullptr);
  EXPECT_EQ(most, 1);
  EXPECT_EQ(lines, 20);
}

TEST(MessageBox, WithoutAProviderNoBoxAppears) {
  // With nobody to ask, the answer is 0, which is none of the button codes.
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), 0);
  MessageBoxRecorder boxes(IDRETRY);
  EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, MB_ABORTRETRYIGNORE), IDRETRY);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "text");
  EXPECT_EQ(boxes.boxes[0].caption, "Error");
}

TEST(DebugBreakTest, WithoutADebuggerWritesItsLineAndReturns) {
  if (UnderDebugger()) GTEST_SKIP() << "a debugger would take the trap";
  DebugOutputRecorder output;
  DebugBreak();
  EXPECT_EQ(output.text, "DebugBreak: no debugger attached, going on\n");
}

TEST(Interlocked, CountsAndGivesTheNewValue) {
  // Starting at -1 takes the count across zero both ways, and the first result of 0 shows that the
  // new value comes back, not the old.
  LONG volatile counter = -1;
  EXPECT_EQ(InterlockedIncrement(&counter), 0);
  EXPECT_EQ(InterlockedIncrement(&counter), 1);
  EXPECT_EQ(InterlockedDecrement(&counter), 0);
  EXPECT_EQ(InterlockedDecrement(&counter), -1);
  EXPECT_EQ(counter, -1);
}

TEST(ActiveWindow, LastActivePopupFollowsTheParentChain) {
  ScopedChainEntry chain(kTestImage);
  TestDialog frame, step, unrelated;
  ASSERT_TRUE(frame.Create());
  ASSERT_TRUE(step.Create(&frame));
  ASSERT_TRUE(unrelated.Create());

  EXPECT_EQ(GetLastActivePopup(frame.m_hWnd), frame.m_hWnd);  // nothing activated yet
  // The return value is the window that was active before, here none.
  EXPECT_EQ(SetActiveWindow(frame.m_hWnd), nullptr);
  EXPECT_EQ(SetActiveWindow(step.m_hWnd), frame.m_hWnd);
  SetActiveWindow(unrelated.m_hWnd);
  EXPECT_EQ(GetActiveWindow(), unrelated.m_hWnd);
  // Another window is active now, yet the frame still gives step, the last one activated among
  // itself and the dialogs made on it.
  EXPECT_EQ(GetLastActivePopup(frame.m_hWnd), step.m_hWnd);
  EXPECT_EQ(GetLastActivePopup(unrelated.m_hWnd), unrelated.m_hWnd);
  SetActiveWindow(frame.m_hWnd);
  EXPECT_EQ(GetLastActivePopup(frame.m_hWnd), frame.m_hWnd);

  SetActiveWindow(step.m_hWnd);
  // Copied because destroying the frame also sets step.m_hWnd to null, and the old handle is still
  // needed for the question below.
  HWND stepWindow = step.m_hWnd;
  frame.DestroyWindow();  // takes the dialogs made on it along
  EXPECT_FALSE(IsWindow(stepWindow));
  EXPECT_EQ(step.m_hWnd, nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetLastActivePopup(unrelated.m_hWnd), unrelated.m_hWnd);
  SetActiveWindow(nullptr);
}

TEST(ActiveWindow, BelongsToTheThreadThatActivatedIt) {
  ScopedChainEntry chain(kTestImage);
  TestDialog frame;
  ASSERT_TRUE(frame.Create());
  SetActiveWindow(frame.m_hWnd);
  // Starts as a real handle, so the null seen afterwards must come from the other thread.
  HWND seenElsewhere = frame.m_hWnd;
  std::thread([&seenElsewhere] { seenElsewhere = GetActiveWindow(); }).join();
  EXPECT_EQ(seenElsewhere, nullptr);
  EXPECT_EQ(GetActiveWindow(), frame.m_hWnd);
  SetActiveWindow(nullptr);
}

TEST(AfxMessageBoxTest, IsOwnedByTheActiveWindowAndCaptionedWithTheApplication) {
  ScopedChainEntry chain(kTestImage);
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  SetActiveWindow(dialog.m_hWnd);
  MessageBoxRecorder boxes(IDYES);
  EXPECT_EQ(AfxMessageBox("first", MB_YESNO), IDYES);
  {
    // The caption follows the living CWinApp: "mailer" within this scope, "Tidewell" for the box
    // shown before it.
    CWinApp app("mailer");
    EXPECT_EQ(AfxGetApp(), &app);
    AfxMessageBox("second");
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].owner, dialog.m_hWnd);
  EXPECT_EQ(boxes.boxes[0].caption, "Tidewell");
  EXPECT_EQ(boxes.boxes[0].type, MB_YESNO);
  EXPECT_EQ(boxes.boxes[1].caption, "mailer");
  EXPECT_EQ(boxes.boxes[1].type, MB_OK);
  SetActiveWindow(nullptr);
}

TEST(AfxAbortTest, EndsTheProcess) {
  // This style runs the statement in a newly started test process instead of a bare fork, which
  // suits a program that has used threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(AfxAbort(), "");
}
}  // namespace
