// Showing the wizard as terminal pages, through the part that holds them.
#include "host/app/TerminalPages.h"

#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/terminal/TerminalPart.h"

namespace {

void ThrowIfFailed(const std::optional<terminal_part::Failure>& failure) {
  if (failure) throw HostError(failure->status, failure->message);
}

}  // namespace

TerminalPages::TerminalPages() : m_part(terminal_part::kFileName, terminal_part::kDescription) {}

void TerminalPages::CheckUsable() const {
  std::optional<terminal_part::Failure> failure;
  m_part.Entry<terminal_part::CheckEntry>(terminal_part::kCheckEntry)(failure);
  ThrowIfFailed(failure);
}

bool TerminalPages::Show(WizardFrame& frame, const std::function<std::string()>& confirmationText) const {
  const auto show = m_part.Entry<terminal_part::ShowEntry>(terminal_part::kShowEntry);
  struct RestoreOnSignal {
    explicit RestoreOnSignal(void (*restore)()) { CancelSignals::SetTerminalRestore(restore); }
    ~RestoreOnSignal() { CancelSignals::SetTerminalRestore(nullptr); }
  } restoreOnSignal(m_part.Entry<terminal_part::RestoreEntry>(terminal_part::kRestoreEntry));
  std::optional<terminal_part::Failure> failure;
  const bool confirmed = show(frame, confirmationText, failure);
  ThrowIfFailed(failure);
  return confirmed;
}
