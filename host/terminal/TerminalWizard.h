// The interactive wizard: full-screen pages on the terminal for a started wizard frame.
#pragma once

#include <functional>
#include <string>

#include "host/frame/WizardFrame.h"

class TerminalWizard {
 public:
  explicit TerminalWizard(WizardFrame& frame);

  // Takes over the terminal and shows the pages until the user confirms the confirmation text
  // after Finish (true) or cancels (false); the terminal is restored on every way out. The
  // frame's run stays open for the caller to expand and End.
  bool Run(const std::function<std::string()>& confirmationText);

 private:
  WizardFrame& m_frame;
};
