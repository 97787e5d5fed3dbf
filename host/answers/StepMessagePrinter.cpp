// Message boxes of a run without a terminal, written to standard error.
#include "host/answers/StepMessagePrinter.h"

#include <ostream>

StepMessagePrinter::StepMessagePrinter(const WizardFrame& frame, std::ostream& out)
    : m_frame(frame), m_out(out), m_provider([this](const MessageBoxRequest& request) { return Show(request); }) {}

int StepMessagePrinter::Show(const MessageBoxRequest& request) {
  const bool assertion = (request.type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE;
  m_out << "step " << m_frame.StepNumber() << ": ";
  if (assertion) m_out << request.caption << ' ';
  m_out << request.text << '\n';
  m_out.flush();
  return assertion ? IDIGNORE : IDOK;
}
