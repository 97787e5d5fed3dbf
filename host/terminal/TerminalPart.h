// The terminal pages as a part loaded on demand (tidewell-pages.so beside the module), so that
// only runs that show pages load ncurses: the part's file, its entries and their types, shared
// by the part and the host. No exception leaves an entry: an entry reports what it caught as a
// Failure, and the host throws it as an error of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/base/ExitStatus.h"
#include "host/frame/WizardFrame.h"

namespace terminal_part {

inline constexpr const char* kFileName = "tidewell-pages.so";
inline constexpr const char* kDescription = "the terminal pages";
inline constexpr const char* kShowEntry = "TidewellShowPages";
inline constexpr const char* kCheckEntry = "TidewellCheckTerminal";
inline constexpr const char* kRestoreEntry = "TidewellRestoreTerminal";

// What ended an entry instead of its result.
struct Failure {
  ExitStatus status;
  std::string message;
};

// TerminalWizard(frame).Run(confirmationText): whether the user confirmed.
using ShowEntry = bool(WizardFrame& frame, const std::function<std::string()>& confirmationText,
                       std::optional<Failure>& failure);
// NcursesTerminal::CheckUsable: fails when the terminal cannot show the pages.
using CheckEntry = void(std::optional<Failure>& failure);
// NcursesTerminal::RestoreAfterSignal: async-signal-safe.
using RestoreEntry = void();

}  // namespace terminal_part
