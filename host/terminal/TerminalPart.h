// The terminal pages as a part loaded on demand (libtidewell_pages.so beside the module), so
// that only runs that show pages load ncurses: the part's file, its entry and the entry's type,
// shared by the part and the host.
#pragma once

#include <functional>
#include <string>

#include "host/frame/WizardFrame.h"

namespace terminal_part {

inline constexpr const char* kFileName = "libtidewell_pages.so";
inline constexpr const char* kDescription = "the terminal pages";
inline constexpr const char* kEntry = "TidewellShowPages";

// TerminalWizard(frame).Run(confirmationText).
using Entry = bool(WizardFrame& frame, const std::function<std::string()>& confirmationText);

}  // namespace terminal_part
