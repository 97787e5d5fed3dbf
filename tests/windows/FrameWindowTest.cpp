// The wizard's frame window around the module's steps: each step's dialog at its template's size
// in pixels inside the frame, which keeps one size on every step, the title line, the buttons as the frame allows them, the tab order
// through the step's controls and the frame's buttons, and the interactive wizard's boxes.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/frame/WizardFrame.h"
#include "host/window/FrameWindow.h"
#include "host/window/WindowWizard.h"
#include "platform/wizardlib/WizardHost.h"
#include "resources/resource.h"
#include "tests/windows/ModuleBeside.h"

namespace {

// The size a dialog template gives in dialog units, read from the module's resource.
SIZE TemplateSize(HMODULE module, UINT id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));  // RT_DIALOG
  if (found == nullptr) return {};
  const auto* dialog = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found)));
  return SIZE{dialog->cx, dialog->cy};
}

// Dialog units to pixels by the documented rule: the font's average width of the Latin letters
// and its height, computed here from the font rather than by the dialog manager.
SIZE InPixels(HWND dialog, SIZE units) {
  HDC dc = GetDC(dialog);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE letters{};
  GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectObject(dc, previous);
  ReleaseDC(dialog, dc);
  const int baseX = (letters.cx / 26 + 1) / 2;
  const int baseY = metrics.tmHeight;
  return SIZE{MulDiv(units.cx, baseX, 4), MulDiv(units.cy, baseY, 8)};
}

// A rectangle in the frame's client coordinates.
RECT InClient(HWND frame, HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND_DESKTOP, frame, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

SIZE SizeOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string WindowText(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class FrameWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    m_module = LoadLibraryW(ModuleBesideTheProgram().c_str());
    ASSERT_NE(m_module, nullptr) << "LoadLibrary failed: " << GetLastError();
    ASSERT_NE(GetRegisteredWizard(), nullptr);
    m_frame = std::make_unique<WizardFrame>(*GetRegisteredWizard(), "Mailer");
    m_frame->SetStepParent(m_window.StepParent());
    m_frame->Start();
    m_window.Present(*m_frame);
    m_steps.insert(Step());
    m_firstFrameSize = SizeOf(m_window.Handle());
  }
  void TearDown() override {
    m_frame.reset();
    UnregisterWizard();
    if (m_module != nullptr) FreeLibrary(m_module);
  }

  HWND Step() const { return m_frame->CurrentWindow(); }
  void Move(WizardFrame::Move (WizardFrame::*move)()) {
    ASSERT_EQ(((*m_frame).*move)(), WizardFrame::Move::Moved);
    m_window.Present(*m_frame);
    m_steps.insert(Step());
  }
  // The frame's children that are shown (the frame itself is hidden in these tests).
  bool Shown(HWND window) const { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

  // The step's dialog at its template's size, inside the frame above the buttons; the other steps
  // hidden; the frame the size it had on the first step.
  void ExpectStepInPlace(UINT templateId) {
    SCOPED_TRACE("dialog template " + std::to_string(templateId));
    HWND step = Step();
    const SIZE frameSize = SizeOf(m_window.Handle());
    EXPECT_EQ(frameSize.cx, m_firstFrameSize.cx) << "the frame's width changed";
    EXPECT_EQ(frameSize.cy, m_firstFrameSize.cy) << "the frame's height changed";
    ASSERT_EQ(m_frame->CurrentStep()->GetTemplateID(), templateId);
    ASSERT_EQ(GetParent(step), m_window.Handle());
    EXPECT_EQ(FrameWindow::Holding(step), &m_window);
    const SIZE expected = InPixels(step, TemplateSize(m_module, templateId));
    RECT client{};
    GetClientRect(step, &client);
    EXPECT_EQ(client.right, expected.cx);
    EXPECT_EQ(client.bottom, expected.cy);

    RECT frameClient{};
    GetClientRect(m_window.Handle(), &frameClient);
    const RECT stepRect = InClient(m_window.Handle(), step);
    EXPECT_TRUE(Inside(stepRect, frameClient));
    EXPECT_GT(stepRect.left, 0);
    EXPECT_GT(stepRect.top, 0);
    for (FrameCommand command : {FrameCommand::Back, FrameCommand::Next, FrameCommand::Finish, FrameCommand::Cancel}) {
      const RECT button = InClient(m_window.Handle(), m_window.Button(command));
      EXPECT_TRUE(Inside(button, frameClient));
      EXPECT_GE(button.top, stepRect.bottom);
      EXPECT_TRUE(Shown(m_window.Button(command)));
    }
    EXPECT_TRUE(Shown(step));
    for (HWND other : m_steps) {
      if (other != step) {
        EXPECT_FALSE(Shown(other)) << "another step is shown beside the current one";
      }
    }
  }

  // The controls the frame's Tab reaches from the step's first tab stop, once round.
  std::vector<HWND> TabRound() const {
    std::vector<HWND> round;
    HWND first = GetNextDlgTabItem(m_window.Handle(), nullptr, FALSE);
    for (HWND at = first; at != nullptr && round.size() < 64;) {
      round.push_back(at);
      at = GetNextDlgTabItem(m_window.Handle(), at, FALSE);
      if (at == first) break;
    }
    return round;
  }

  HMODULE m_module = nullptr;
  FrameWindow m_window;
  std::unique_ptr<WizardFrame> m_frame;
  std::set<HWND> m_steps;  // every step window shown so far
  SIZE m_firstFrameSize{};  // the frame's size as the first step was shown
};

// The frame is sized for the largest step before it shows the first (step 4's dialog has a
// frame of its own, which makes its window the largest), and keeps that size, Back included.
TEST_F(FrameWindowTest, EachStepSitsAtItsTemplatesSizeAboveTheButtons) {
  ExpectStepInPlace(IDD_STEP1);
  Move(&WizardFrame::Next);
  ExpectStepInPlace(IDD_STEP2_SUPPORT);
  Move(&WizardFrame::Next);
  ExpectStepInPlace(IDD_STEP3);
  Move(&WizardFrame::Next);
  ExpectStepInPlace(IDD_STEP4);
  Move(&WizardFrame::Back);
  ExpectStepInPlace(IDD_STEP3);
  Move(&WizardFrame::Back);
  Move(&WizardFrame::Back);
  ExpectStepInPlace(IDD_STEP1);
  SendDlgItemMessageW(Step(), IDC_S1_PERSON_TO_PERSON, BM_CLICK, 0, 0);
  Move(&WizardFrame::Next);
  ExpectStepInPlace(IDD_STEP2_PERSON);
  EXPECT_EQ(FrameWindow::Holding(m_window.Handle()), nullptr);
}

TEST_F(FrameWindowTest, TitleLineAndButtonsFollowTheStep) {
  struct Expected {
    std::string title;
    bool back;
    bool next;
    FrameCommand defaultButton;
  };
  const std::string title = "Tidewell - new project Mailer for Java Virtual Machine - Step ";
  const std::vector<Expected> steps = {
      {title + "1 of 4", false, true, FrameCommand::Next},
      {title + "2 of 4", true, true, FrameCommand::Next},
      {title + "3 of 4", true, true, FrameCommand::Next},
      {title + "4 of 4", true, false, FrameCommand::Finish},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    if (i > 0) Move(&WizardFrame::Next);
    EXPECT_EQ(WindowText(m_window.Handle()), steps[i].title);
    EXPECT_EQ(IsWindowEnabled(m_window.Button(FrameCommand::Back)) != 0, steps[i].back);
    EXPECT_EQ(IsWindowEnabled(m_window.Button(FrameCommand::Next)) != 0, steps[i].next);
    EXPECT_TRUE(IsWindowEnabled(m_window.Button(FrameCommand::Finish)));
    EXPECT_TRUE(IsWindowEnabled(m_window.Button(FrameCommand::Cancel)));
    const LRESULT defaultId = SendMessageW(m_window.Handle(), DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defaultId), GetDlgCtrlID(m_window.Button(steps[i].defaultButton)));
    EXPECT_TRUE(SendMessageW(m_window.Button(steps[i].defaultButton), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
  }
  // Escape's IDCANCEL is the Cancel button's, and the buttons carry the terminal's words and keys.
  EXPECT_EQ(GetDlgCtrlID(m_window.Button(FrameCommand::Cancel)), IDCANCEL);
  EXPECT_EQ(WindowText(m_window.Button(FrameCommand::Back)), "< &Back");
  EXPECT_EQ(WindowText(m_window.Button(FrameCommand::Next)), "&Next >");
  EXPECT_EQ(WindowText(m_window.Button(FrameCommand::Finish)), "&Finish");
  EXPECT_EQ(WindowText(m_window.Button(FrameCommand::Cancel)), "Cancel");
}

// Tab goes through the shown step's tab stops in their order, then the enabled buttons, and round.
TEST_F(FrameWindowTest, TabGoesThroughTheStepsControlsThenTheButtons) {
  SendDlgItemMessageW(Step(), IDC_S1_PERSON_TO_PERSON, BM_CLICK, 0, 0);
  Move(&WizardFrame::Next);
  ASSERT_EQ(m_frame->CurrentStep()->GetTemplateID(), UINT(IDD_STEP2_PERSON));
  const std::vector<int> personStops = {
      IDC_P2P_HOST_VISIBLE,      IDC_P2P_HOST_READONLY,      IDC_P2P_HOST_VALUE,      IDC_P2P_USERNAME_VISIBLE,
      IDC_P2P_USERNAME_READONLY, IDC_P2P_USERNAME_VALUE,     IDC_P2P_MAILFROM_VISIBLE, IDC_P2P_MAILFROM_READONLY,
      IDC_P2P_MAILFROM_VALUE,    IDC_P2P_MAILTO_VISIBLE,     IDC_P2P_MAILTO_READONLY, IDC_P2P_MAILTO_VALUE,
      IDC_P2P_SUBJECT_VISIBLE,   IDC_P2P_SUBJECT_READONLY,   IDC_P2P_SUBJECT_VALUE};
  std::vector<HWND> expected;
  for (int id : personStops) expected.push_back(GetDlgItem(Step(), id));
  for (FrameCommand command : {FrameCommand::Back, FrameCommand::Next, FrameCommand::Finish, FrameCommand::Cancel}) {
    expected.push_back(m_window.Button(command));
  }
  EXPECT_EQ(TabRound(), expected);

  // On the first step Back is disabled and left out; of the mail kinds only the one checked last
  // is a tab stop (an auto radio button takes the tab stop from the others of its group).
  Move(&WizardFrame::Back);
  std::vector<HWND> firstExpected;
  for (int id : {IDC_S1_PERSON_TO_PERSON, IDC_S1_APPLICATION, IDC_S1_APPLET, IDC_S1_APPLICATION_MODULE,
                 IDC_S1_APPLET_MODULE}) {
    firstExpected.push_back(GetDlgItem(Step(), id));
  }
  for (FrameCommand command : {FrameCommand::Next, FrameCommand::Finish, FrameCommand::Cancel}) {
    firstExpected.push_back(m_window.Button(command));
  }
  EXPECT_EQ(TabRound(), firstExpected);
}

// A box the system showed: its owner, caption and text.
struct ShownBox {
  HWND owner;
  std::string caption;
  std::string text;
  HWND focus;  // the focus as the box was about to be activated
};

// Answers each message box of this thread as it is shown, in turn, then clicks a frame button.
class BoxAnswers {
 public:
  struct Step {
    int answer;      // IDYES, IDNO, IDOK, IDCANCEL
    HWND thenClick;  // a frame button to click once the box is answered, or nullptr
  };

  explicit BoxAnswers(std::deque<Step> steps) : m_steps(std::move(steps)) {
    s_pAnswers = this;
    m_hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  }
  ~BoxAnswers() {
    UnhookWindowsHookEx(m_hook);
    s_pAnswers = nullptr;
  }
  const std::vector<ShownBox>& Shown() const { return m_shown; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    char className[16] = {};
    HWND box = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && s_pAnswers != nullptr && GetClassNameA(box, className, sizeof className) != 0 &&
        std::string(className) == "#32770") {
      s_pAnswers->Answer(box);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  void Answer(HWND box) {
    char text[4096] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the text of a message box
    m_shown.push_back({GetWindow(box, GW_OWNER), WindowText(box), text, GetFocus()});
    if (m_steps.empty()) return;
    const Step step = m_steps.front();
    m_steps.pop_front();
    // The box's own loop takes its answer first and ends; the click waits for the frame's loop.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(step.answer, BN_CLICKED), 0);
    if (step.thenClick != nullptr) {
      PostMessageW(GetParent(step.thenClick), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(step.thenClick), BN_CLICKED),
                   reinterpret_cast<LPARAM>(step.thenClick));
    }
  }

  static inline BoxAnswers* s_pAnswers = nullptr;
  HHOOK m_hook = nullptr;
  std::deque<Step> m_steps;
  std::vector<ShownBox> m_shown;
};

// Cancel asks first (No goes on); Finish leaves every step and shows the confirmation, whose
// Cancel goes back to the wizard and whose OK ends it confirmed. Every box is the system's, owned
// by the frame.
TEST_F(FrameWindowTest, CancelAsksAndTheConfirmationDecidesInBoxesOwnedByTheFrame) {
  HWND finish = m_window.Button(FrameCommand::Finish);
  const BoxAnswers answers({{IDNO, finish}, {IDCANCEL, finish}, {IDOK, nullptr}});
  HWND cancel = m_window.Button(FrameCommand::Cancel);
  PostMessageW(m_window.Handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
  int confirmations = 0;
  EXPECT_TRUE(WindowWizard(*m_frame, m_window).Run([&] { return "Confirm " + std::to_string(++confirmations); }));

  ASSERT_EQ(answers.Shown().size(), 3u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Tidewell", "Cancel the wizard?"},
      {"New project information", "Confirm 1"},
      {"New project information", "Confirm 2"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(answers.Shown()[i].owner, m_window.Handle()) << i;
    EXPECT_EQ(answers.Shown()[i].caption, expected[i].first) << i;
    EXPECT_EQ(answers.Shown()[i].text, expected[i].second) << i;
  }
  EXPECT_EQ(m_frame->StepNumber(), 4);
  EXPECT_FALSE(IsWindowVisible(m_window.Handle()));
}

TEST_F(FrameWindowTest, YesToCancelEndsTheWizardUnconfirmed) {
  const BoxAnswers answers({{IDYES, nullptr}});
  PostMessageW(m_window.Handle(), WM_CLOSE, 0, 0);  // the close box
  EXPECT_FALSE(WindowWizard(*m_frame, m_window).Run([] { return std::string("never shown"); }));
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, "Cancel the wizard?");
  EXPECT_EQ(m_frame->StepNumber(), 1);
}

// A step that refuses to be left shows its one box, owned by the frame, and the frame stays on it
// with the focus on the field at fault, its text selected so that what is typed next replaces it,
// whether the data exchange or the step itself refused it; Cancel is still there.
TEST_F(FrameWindowTest, ARefusalShowsItsBoxAndStaysOnTheStep) {
  const struct {
    const char* name;
    int step;
    int click;    // a button clicked first, or 0
    int control;  // the edit given `text`
    const char* text;
    std::string box;
  } cases[] = {
      {"a custom field count that is no number", 2, 0, IDC_SUP_CUSTOM_COUNT, "many", "Please enter an integer."},
      {"a custom field count that does not fit", 2, 0, IDC_SUP_CUSTOM_COUNT, "10",
       "Too many custom fields: at most 9 fields fit, the Product field included. "
       "Please enter a smaller number of custom fields."},
      {"retry minutes that are no number", 3, IDC_S3_RETRY, IDC_S3_RETRY_MINUTES, "x",
       "Please enter the retry interval as a whole number of minutes from 0 to 2147483647."},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    while (m_frame->StepNumber() < each.step) Move(&WizardFrame::Next);
    if (each.click != 0) SendDlgItemMessageW(Step(), each.click, BM_CLICK, 0, 0);
    char before[64] = {};
    GetDlgItemTextA(Step(), each.control, before, sizeof before);
    SetDlgItemTextA(Step(), each.control, each.text);

    const BoxAnswers answers({{IDOK, m_window.Button(FrameCommand::Cancel)}, {IDYES, nullptr}});
    HWND finish = m_window.Button(FrameCommand::Finish);
    PostMessageW(m_window.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(finish), BN_CLICKED),
                 reinterpret_cast<LPARAM>(finish));
    EXPECT_FALSE(WindowWizard(*m_frame, m_window).Run([] { return std::string("never shown"); }));
    ASSERT_EQ(answers.Shown().size(), 2u);
    EXPECT_EQ(answers.Shown()[0].owner, m_window.Handle());
    EXPECT_EQ(answers.Shown()[0].text, each.box);
    EXPECT_EQ(answers.Shown()[1].text, "Cancel the wizard?");
    EXPECT_EQ(answers.Shown()[1].focus, GetDlgItem(Step(), each.control)) << "the focus is not on the field";
    EXPECT_EQ(m_frame->StepNumber(), each.step);
    DWORD start = 1;
    DWORD end = 0;
    SendDlgItemMessageW(Step(), each.control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, std::string(each.text).size()) << "the refused text is not selected";
    SetDlgItemTextA(Step(), each.control, before);
  }
}

}  // namespace
