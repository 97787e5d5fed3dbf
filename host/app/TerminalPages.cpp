// Showing the wizard as terminal pages, through the part that holds them.
#include "host/app/TerminalPages.h"

#include "host/frame/LoadedPart.h"
#include "host/terminal/TerminalPart.h"

bool ShowTerminalPages(WizardFrame& frame, const std::function<std::string()>& confirmationText) {
  const LoadedPart part(terminal_part::kFileName, terminal_part::kDescription);
  return part.Entry<terminal_part::Entry>(terminal_part::kEntry)(frame, confirmationText);
}
