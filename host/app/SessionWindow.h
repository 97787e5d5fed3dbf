// What a session holds for the windows of its steps, made before the frame starts: nothing
// where the step dialogs need no parent (the headless model); where they are child windows, the
// frame's own top-level window, hidden until the interactive pages show it.
#pragma once

#include <memory>

#include "host/frame/WizardFrame.h"

class SessionWindow {
 public:
  // Gives `frame` the parent its step dialogs are created in, for as long as this object lives.
  explicit SessionWindow(WizardFrame& frame);
  ~SessionWindow();
  SessionWindow(const SessionWindow&) = delete;
  SessionWindow& operator=(const SessionWindow&) = delete;

 private:
  struct Windows;
  std::unique_ptr<Windows> m_pWindows;
};
