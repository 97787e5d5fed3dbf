// The interactive wizard as a real window: the frame window shown around a started wizard frame,
// driven by the system's message loop, with the system's message boxes and the confirmation.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "host/frame/WizardFrame.h"
#include "host/window/FrameWindow.h"

class WindowWizard {
 public:
  // `window` must be the frame's step parent, and the frame's run started.
  WindowWizard(WizardFrame& frame, FrameWindow& window);
  WindowWizard(const WindowWizard&) = delete;
  WindowWizard& operator=(const WindowWizard&) = delete;

  // Shows the window until the user confirms the confirmation text after Finish (true) or
  // cancels (false), and hides it again. The steps' message boxes are the system's, owned by the
  // frame. The frame's run stays open for the caller to expand and End.
  bool Run(const std::function<std::string()>& confirmationText);

 private:
  enum class Outcome { Running, Confirmed, Cancelled };

  void Press(FrameCommand command);
  // After Back, Next or Finish: the frame shows its state; a refusal without a box of its own
  // gets one.
  void AfterMove(WizardFrame::Move move, int boxesBefore);
  // Keeps where the focus is on the shown step.
  void NoteFocus();
  // The focus on the step shown: where the user left it, else its first tab stop, else the
  // default button.
  void FocusShownStep();
  bool AskCancel();
  int ShowBox(const std::string& text, const std::string& caption, UINT type);

  WizardFrame& m_frame;
  FrameWindow& m_window;
  std::function<std::string()> m_confirmationText;
  Outcome m_outcome = Outcome::Running;
  int m_nBoxesShown = 0;
  HWND m_hShown = nullptr;             // the step window that has the focus
  std::map<HWND, HWND> m_focusByStep;  // the control each step had the focus on when it was left
};
