// Reads the answers of a finished run back from the step windows' controls, as KEY=VALUE lines
// that an answers file takes back.
#pragma once

#include <string>

#include "host/frame/WizardFrame.h"

class AnswerRecorder {
 public:
  // Walks the frame back from the shown step to the first, reading every step on the way
  // (Back never dismisses a step, so the dictionary stays as it was). Leaves the frame on the
  // first step; call it once the templates no longer need the run.
  static std::string Record(WizardFrame& frame);
};
