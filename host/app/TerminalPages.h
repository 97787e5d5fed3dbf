// Showing the wizard as terminal pages, through the part that holds them.
#pragma once

#include <functional>
#include <string>

#include "host/frame/WizardFrame.h"

// Loads the terminal pages part and runs TerminalWizard(frame).Run(confirmationText) in it.
// Throws HostError (generation failed) naming the part when it is missing or broken.
bool ShowTerminalPages(WizardFrame& frame, const std::function<std::string()>& confirmationText);
