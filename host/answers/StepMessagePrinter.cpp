// Message boxes of a run without a terminal, written to standard error.
#include "host/answers/StepMessagePrinter.h"

#include <ostream>

#include "host/base/Messages.h"

// Prints each message box as a line tagged with the frame's current step number and returns a
// button code at once.
StepMessagePrinter::StepMessagePrinter(const WizardFrame& frame, std::ostream& out)
    : m_frame(frame), m_out(out), m_provider([this](const MessageBoxRequest& request) { return Show(request); }) {}

int StepMessagePrinter::Show(const MessageBoxRequest& request) {
  // The mask drops icon and default-button bits, so Abort/Retry/Ignore is recognised whatever else
  // the type carries; only then is the caption printed.
  const bool assertion = (request.type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE;
  const std::string text =
      assertion ? std::string(request.caption) + " " + std::string(request.text) : std::string(request.text);
  m_out << Messages::StepRefusalLine(m_frame.StepNumber(), text) << std::flush;
  return assertion ? IDIGNORE : IDOK;
}
