// The step templates are child dialogs: their parent is the frame window, made hidden.
#include "host/app/SessionWindow.h"

#include "host/window/FrameWindow.h"

struct SessionWindow::Windows {
  FrameWindow frame;
};

SessionWindow::SessionWindow(WizardFrame& frame) : m_pWindows(std::make_unique<Windows>()) {
  frame.SetStepParent(m_pWindows->frame.StepParent());
}

SessionWindow::~SessionWindow() = default;
