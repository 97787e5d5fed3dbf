// Runs a wizard script against an open wizard frame.
#pragma once

#include "host/answers/Script.h"
#include "host/frame/WizardFrame.h"

class ScriptRunner {
 public:
  enum class Outcome { Finished, Cancelled };

  explicit ScriptRunner(WizardFrame& frame) : m_frame(frame) {}

  // Takes every action in turn. An action the frame or the shown step does not allow throws
  // HostError "NAME:LINE: message" (usage error); a step that refuses to be left keeps the run
  // on it and the script goes on. A script that ends without finish cancels.
  Outcome Run(const Script& script);

 private:
  WizardFrame& m_frame;
};
