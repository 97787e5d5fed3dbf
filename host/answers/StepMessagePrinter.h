// The message boxes of a run without a terminal: each is written to standard error as
// "step N: MESSAGE" and answered without a person (OK; Ignore for an assertion).
#pragma once

#include <iosfwd>

#include "host/frame/ScopedMessageBoxProvider.h"
#include "host/frame/WizardFrame.h"

class StepMessagePrinter {
 public:
  // Installs itself as the message-box provider until destroyed.
  StepMessagePrinter(const WizardFrame& frame, std::ostream& out);

 private:
  int Show(const MessageBoxRequest& request);

  const WizardFrame& m_frame;
  std::ostream& m_out;
  ScopedMessageBoxProvider m_provider;  // last: it calls Show until it goes
};
