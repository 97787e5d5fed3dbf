// Runs a wizard script against an open wizard frame.
#pragma once

#include <string>

#include "host/answers/Script.h"
#include "host/frame/WizardFrame.h"

class ScriptRunner {
 public:
  enum class Outcome { Finished, Cancelled };
  // What one action did to the run: it goes on, or finish or cancel ended it.
  enum class Taken { Continues, Finished, Cancelled };

  explicit ScriptRunner(WizardFrame& frame) : m_frame(frame) {}

  // Takes every action in turn. An action the frame or the shown step does not allow throws
  // HostError "NAME:LINE: message" (usage error); a step that refuses to be left keeps the run
  // on it and the script goes on. A script that ends without finish cancels.
  Outcome Run(const Script& script);

  // Takes one action of the script or page `name`, with the errors of Run. A finish that the
  // shown step refuses continues the run.
  Taken Take(const std::string& name, const ScriptAction& action);

 private:
  WizardFrame& m_frame;
};
