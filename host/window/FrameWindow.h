// The wizard frame's top-level window. It is made hidden: script and answers runs keep it so
// (it only parents the step dialogs, which are child windows); the interactive run shows it.
#pragma once

#include "platform/classlib/CWnd.h"

class FrameWindow {
 public:
  FrameWindow();  // registers its class once and creates the window hidden
  ~FrameWindow();
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  CWnd* StepParent();  // the parent of the step dialogs

 private:
  CWnd m_window;
};
