// The wizard frame's top-level window: the title line, the shown step's dialog as a child at its
// template's geometry, and Back, Next, Finish and Cancel below it. It is made hidden: script and
// answers runs keep it so (it only parents the step dialogs, which are child windows); the
// interactive run shows it. Script runs and the interactive run have the same window.
#pragma once

#include <functional>
#include <string>

#include "host/frame/WizardFrame.h"
#include "platform/classlib/CWnd.h"

// The frame's buttons, and what Escape (Cancel), Return (the default button) and the close box
// (Cancel) stand for.
enum class FrameCommand { Back, Next, Finish, Cancel };

class FrameWindow {
 public:
  FrameWindow();  // registers its class once and creates the window hidden
  ~FrameWindow();
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  CWnd* StepParent();  // the parent of the step dialogs
  // The frame window that a step's window is in, or nullptr.
  static FrameWindow* Holding(HWND step);
  HWND Handle() const { return m_window.m_hWnd; }
  HWND Button(FrameCommand command) const;

  // "Tidewell - new project Mailer for Win32, Java Virtual Machine - Step 1 of 4".
  static std::string TitleLine(const WizardFrame& frame);

  // Takes the frame's state: the title line, the shown step at its place above the buttons (the
  // other steps hidden), the window sized around the largest step so that it keeps one size,
  // Back and Next enabled as the frame allows, and Next the default button (Finish on the last
  // step).
  void Present(const WizardFrame& frame);
  // Shows the window in the middle of the screen and makes it the active one, or hides it.
  void Show(bool visible);

  // What the buttons, Escape, Return and the close box ask for, while the window is shown.
  void SetCommandHandler(std::function<void(FrameCommand)> handler);

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateButtons();
  void Arrange(HWND step);
  // The room for a step in pixels: the largest window that a dialog template of the step's
  // module makes (every dialog there is a step), measured as the first step is presented,
  // before the window shows it.
  SIZE StepArea(HWND step);
  void MoveFocus(WPARAM wParam, LPARAM lParam);

  CWnd m_window;
  HWND m_hSeparator = nullptr;
  HWND m_buttons[4] = {};
  int m_nDefaultId = 0;
  HMODULE m_hStepModule = nullptr;  // the module whose templates m_stepArea was measured from
  SIZE m_stepArea{};
  HWND m_hFocusWhenInactive = nullptr;  // given back when the frame is active again
  std::function<void(FrameCommand)> m_handler;
};
