// The wizard in its frame window: the message loop, the frame's buttons, boxes and the
// confirmation.
#include "host/window/WindowWizard.h"

#include <stdexcept>

#include "host/frame/MessageBoxButtons.h"
#include "host/frame/ScopedMessageBoxProvider.h"
#include "platform/windows/win32/WideText.h"

WindowWizard::WindowWizard(WizardFrame& frame, FrameWindow& window) : m_frame(frame), m_window(window) {
  HWND step = m_frame.CurrentWindow();
  if (step == nullptr) throw std::logic_error("WindowWizard: the wizard frame shows no step");
  if (::GetParent(step) != m_window.Handle()) {
    throw std::logic_error("WindowWizard: the steps are not in the frame window");
  }
}

bool WindowWizard::Run(const std::function<std::string()>& confirmationText) {
  m_confirmationText = confirmationText;
  m_outcome = Outcome::Running;
  const ScopedMessageBoxProvider provider([this](const MessageBoxRequest& request) {
    return ShowBox(std::string(request.text),
                   request.caption.empty() ? std::string(kBoxCaption) : std::string(request.caption), request.type);
  });
  m_window.SetCommandHandler([this](FrameCommand command) { Press(command); });
  m_window.Present(m_frame);
  m_window.Show(true);
  FocusShownStep();

  MSG message{};
  while (m_outcome == Outcome::Running) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // WM_QUIT, or the queue is gone: no one can answer any more.
      if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
      m_outcome = Outcome::Cancelled;
      break;
    }
    // Noted before each message: the message that leaves the step (a mnemonic clicks a button,
    // which takes the focus) comes before the step is left.
    NoteFocus();
    if (!::IsDialogMessageW(m_window.Handle(), &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  m_window.SetCommandHandler(nullptr);
  m_window.Show(false);
  return m_outcome == Outcome::Confirmed;
}

void WindowWizard::Press(FrameCommand command) {
  if (m_outcome != Outcome::Running) return;
  const int boxesBefore = m_nBoxesShown;
  switch (command) {
    case FrameCommand::Back:
      if (m_frame.CanGoBack()) AfterMove(m_frame.Back(), boxesBefore);
      return;
    case FrameCommand::Next:
      if (m_frame.CanGoNext()) AfterMove(m_frame.Next(), boxesBefore);
      return;
    case FrameCommand::Finish: {
      const WizardFrame::Move move = m_frame.Finish();
      AfterMove(move, boxesBefore);
      if (move != WizardFrame::Move::Moved) return;
      // Cancel on the confirmation goes back to the wizard, on the step Finish reached.
      const std::string text = m_confirmationText ? m_confirmationText() : std::string();
      if (ShowBox(text, std::string(kConfirmationCaption), MB_OKCANCEL) == IDOK) m_outcome = Outcome::Confirmed;
      return;
    }
    case FrameCommand::Cancel:
      if (AskCancel()) m_outcome = Outcome::Cancelled;
      return;
  }
}

void WindowWizard::AfterMove(WizardFrame::Move move, int boxesBefore) {
  if (move == WizardFrame::Move::NotAllowed) return;
  if (move == WizardFrame::Move::Refused) {
    if (m_nBoxesShown == boxesBefore) ShowBox(std::string(kSilentRefusal), std::string(kBoxCaption), MB_OK);
    // The step put the focus on the control at fault, if it named one.
    return;
  }
  m_window.Present(m_frame);
  FocusShownStep();
}

void WindowWizard::NoteFocus() {
  HWND focus = ::GetFocus();
  if (m_hShown != nullptr && focus != nullptr && ::IsChild(m_hShown, focus)) m_focusByStep[m_hShown] = focus;
}

void WindowWizard::FocusShownStep() {
  HWND step = m_frame.CurrentWindow();
  if (step == m_hShown) return;
  m_hShown = step;

  const auto canFocus = [](HWND window) {
    return window != nullptr && ::IsWindow(window) && ::IsWindowEnabled(window) && ::IsWindowVisible(window);
  };
  // Back where it was, with an edit's selection as it was left.
  if (const auto left = m_focusByStep.find(step); left != m_focusByStep.end() && canFocus(left->second)) {
    ::SetFocus(left->second);
    return;
  }
  // As the dialog manager moves it: an edit's text selected.
  HWND target = ::GetNextDlgTabItem(step, nullptr, FALSE);
  if (!canFocus(target)) target = m_window.Button(m_frame.CanGoNext() ? FrameCommand::Next : FrameCommand::Finish);
  ::SendMessageW(m_window.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}

bool WindowWizard::AskCancel() { return ShowBox(std::string(kAskCancel), std::string(kBoxCaption), MB_YESNO) == IDYES; }

int WindowWizard::ShowBox(const std::string& text, const std::string& caption, UINT type) {
  ++m_nBoxesShown;
  return ::MessageBoxW(m_window.Handle(), WideText(text).c_str(), WideText(caption).c_str(), type);
}
