// The terminal pages part's entry: its interface, which turns what the pages throw into failures.
#include "host/base/PartEntry.h"
#include "host/terminal/NcursesTerminal.h"
#include "host/terminal/TerminalPart.h"
#include "host/terminal/TerminalWizard.h"

namespace {

class Pages final : public TerminalPart {
 public:
  ErrorOr<void> CheckUsable() const override {
    return Guarded(Part::TerminalPages, [] { NcursesTerminal::CheckUsable(); });
  }
  ErrorOr<bool> Show(WizardFrame& frame, const std::function<std::string()>& confirmationText) const override {
    return Guarded(Part::TerminalPages, [&] { return TerminalWizard(frame).Run(confirmationText); });
  }
  RestoreFunction* RestoreAfterSignal() const override { return NcursesTerminal::RestoreAfterSignal; }
};

}  // namespace

TIDEWELL_PART_ENTRY(const TerminalPart) {
  static const Pages pages;
  return &pages;
}
