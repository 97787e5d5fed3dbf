// The message boxes of a run without a terminal: each is written to standard error as
// "step N: MESSAGE" and answered without a person (OK; Ignore for an assertion).
#pragma once

#include <iosfwd>

#include "host/frame/WizardFrame.h"
#include "platform/win32/Win32.h"

class StepMessagePrinter {
 public:
  // Installs itself as the message-box provider until destroyed.
  StepMessagePrinter(const WizardFrame& frame, std::ostream& out);
  ~StepMessagePrinter();
  StepMessagePrinter(const StepMessagePrinter&) = delete;
  StepMessagePrinter& operator=(const StepMessagePrinter&) = delete;

 private:
  const WizardFrame& m_frame;
  std::ostream& m_out;
  MessageBoxProvider m_previous;
};
