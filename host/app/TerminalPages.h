// The interactive wizard on Linux: terminal pages, through the part that holds them (loaded for as long as this
// object lives).
#pragma once

#include <functional>
#include <string>

#include "host/app/InteractivePages.h"
#include "host/base/LoadedPart.h"
#include "host/frame/WizardFrame.h"
#include "host/terminal/TerminalPart.h"

class TerminalPages : public InteractivePages {
 public:
  // Loads the part and checks the terminal. Throws HostError: generation failed, naming the
  // part, when it is missing or broken; a usage error saying what to do when the terminal cannot
  // show the pages.
  TerminalPages();

  // Shows the pages until the user confirms the confirmation text after Finish (true) or
  // cancels (false); a signal meanwhile puts the terminal back before the run ends.
  bool Show(WizardFrame& frame, const std::function<std::string()>& confirmationText) const override;

 private:
  LoadedPart m_part;
  const TerminalPart& m_pages;
};
