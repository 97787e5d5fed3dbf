// Reads the answers of a finished run back from the step windows' controls, as KEY=VALUE lines
// that an answers file takes back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "host/frame/WizardFrame.h"

class AnswerRecorder {
 public:
  struct Recorded {
    std::string value;
    int controlId = 0;  // the control the value was read from; 0 for a choice
  };
  using Values = std::map<std::string, Recorded, std::less<>>;

  // The answers of the run by key, read as Record reads them.
  static Values Read(WizardFrame& frame);
  // Walks the frame back from the shown step to the first, reading every step on the way
  // (Back never dismisses a step, so the dictionary stays as it was). Leaves the frame on the
  // first step; call it once the templates no longer need the run.
  static std::string Record(WizardFrame& frame);
  // Names the text answer of the run that holds `value`, as "the answer KEY (control ID)"; empty
  // when none does. Walks the frame as Record does.
  static std::string Holding(WizardFrame& frame, std::string_view value);
};
