// The entry of the terminal pages part, which the host looks up after loading it.
#include "host/terminal/TerminalPart.h"
#include "host/terminal/TerminalWizard.h"

extern "C" __attribute__((visibility("default"))) bool TidewellShowPages(
    WizardFrame& frame, const std::function<std::string()>& confirmationText) {
  return TerminalWizard(frame).Run(confirmationText);
}

static_assert(std::is_same_v<decltype(TidewellShowPages), terminal_part::Entry>);
