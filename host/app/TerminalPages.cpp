// Showing the wizard as terminal pages, through the part that holds them.
#include "host/app/TerminalPages.h"

#include <unistd.h>

#include "host/base/CancelSignals.h"

// m_part is declared before m_pages and so is loaded first; m_pages refers to what the part
// provides and is valid no longer than m_part.
TerminalPages::TerminalPages()
    : m_part(LoadedPart::Load(Part::TerminalPages).ValueOrThrow()), m_pages(m_part.Get<const TerminalPart>()) {
  m_pages.CheckUsable().ValueOrThrow();
}

bool TerminalPages::Show(WizardFrame& frame, const std::function<std::string()>& confirmationText) const {
  // The destructor takes the restore function back on a normal return and on an exception alike,
  // so a later signal does not call it once the pages are closed.
  struct RestoreOnSignal {
    explicit RestoreOnSignal(void (*restore)()) { CancelSignals::SetTerminalRestore(restore); }
    ~RestoreOnSignal() { CancelSignals::SetTerminalRestore(nullptr); }
  } restoreOnSignal(m_pages.RestoreAfterSignal());
  return m_pages.Show(frame, confirmationText).ValueOrThrow();
}

std::shared_ptr<const InteractivePages> OpenInteractivePages() { return std::make_shared<const TerminalPages>(); }

bool StandardStreamsInteractive() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }
