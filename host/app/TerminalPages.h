// The wizard as terminal pages, through the part that holds them (loaded for as long as this
// object lives).
#pragma once

#include <functional>
#include <string>

#include "host/base/LoadedPart.h"
#include "host/frame/WizardFrame.h"

class TerminalPages {
 public:
  // Loads the part. Throws HostError (generation failed) naming it when it is missing or broken.
  TerminalPages();

  // Throws HostError (usage error, saying what to do) when the terminal cannot show the pages.
  void CheckUsable() const;
  // Shows the pages until the user confirms the confirmation text after Finish (true) or
  // cancels (false); a signal meanwhile puts the terminal back before the run ends.
  bool Show(WizardFrame& frame, const std::function<std::string()>& confirmationText) const;

 private:
  LoadedPart m_part;
};
