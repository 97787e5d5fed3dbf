// The interactive wizard of this build: what a person drives when neither a script nor answers
// nor --no-input are given and the standard streams are interactive.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/frame/WizardFrame.h"

class InteractivePages {
 public:
  virtual ~InteractivePages() = default;
  // Shows the wizard until the person confirms the confirmation text after Finish (true) or
  // cancels (false).
  virtual bool Show(WizardFrame& frame, const std::function<std::string()>& confirmationText) const = 0;
};

// Opens the pages for this run; throws HostError when they cannot be shown (saying what to do).
std::shared_ptr<const InteractivePages> OpenInteractivePages();
// Whether a person is at standard input and output, so the run can be interactive.
bool StandardStreamsInteractive();
