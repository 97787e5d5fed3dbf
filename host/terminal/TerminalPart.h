// The terminal pages as a part loaded on demand (LoadedPart.h), so that only runs that show pages
// load ncurses: the interface its entry returns, shared by the part and the host. No exception
// leaves it: each function returns what it caught as a Failure.
#pragma once

#include <functional>
#include <string>

#include "host/base/Failure.h"
#include "host/frame/WizardFrame.h"

class TerminalPart {
 public:
  // NcursesTerminal::CheckUsable: fails when the terminal cannot show the pages.
  virtual ErrorOr<void> CheckUsable() const = 0;
  // TerminalWizard(frame).Run(confirmationText): whether the user confirmed.
  virtual ErrorOr<bool> Show(WizardFrame& frame, const std::function<std::string()>& confirmationText) const = 0;
  // NcursesTerminal::RestoreAfterSignal, for the signal handler: async-signal-safe.
  using RestoreFunction = void();
  virtual RestoreFunction* RestoreAfterSignal() const = 0;

 protected:
  ~TerminalPart() = default;
};
