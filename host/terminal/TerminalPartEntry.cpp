// The entries of the terminal pages part, which the host looks up after loading it.
#include <exception>
#include <type_traits>

#include "host/base/HostError.h"
#include "host/base/PartEntry.h"
#include "host/terminal/NcursesTerminal.h"
#include "host/terminal/TerminalPart.h"
#include "host/terminal/TerminalWizard.h"

namespace {

// Runs `body`, turning what it throws into a failure for the host to report.
template <typename Body>
void Guarded(std::optional<terminal_part::Failure>& failure, Body body) {
  try {
    body();
  } catch (const HostError& error) {
    failure = terminal_part::Failure{error.Status(), error.what()};
  } catch (const std::exception& error) {
    failure = terminal_part::Failure{ExitStatus::GenerationFailed,
                                     std::string(terminal_part::kDescription) + " failed: " + error.what()};
  }
}

}  // namespace

TIDEWELL_PART_ENTRY bool TidewellShowPages(WizardFrame& frame, const std::function<std::string()>& confirmationText,
                                           std::optional<terminal_part::Failure>& failure) {
  bool confirmed = false;
  Guarded(failure, [&] { confirmed = TerminalWizard(frame).Run(confirmationText); });
  return confirmed;
}

TIDEWELL_PART_ENTRY void TidewellCheckTerminal(std::optional<terminal_part::Failure>& failure) {
  Guarded(failure, [] { NcursesTerminal::CheckUsable(); });
}

TIDEWELL_PART_ENTRY void TidewellRestoreTerminal() { NcursesTerminal::RestoreAfterSignal(); }

static_assert(std::is_same_v<decltype(TidewellShowPages), terminal_part::ShowEntry>);
static_assert(std::is_same_v<decltype(TidewellCheckTerminal), terminal_part::CheckEntry>);
static_assert(std::is_same_v<decltype(TidewellRestoreTerminal), terminal_part::RestoreEntry>);
