// Running wizard scripts: control actions through the window model, buttons through the frame.
#include "host/answers/ScriptRunner.h"

#include <optional>
#include <vector>

#include "host/answers/InputFile.h"
#include "host/answers/StepControls.h"
#include "host/base/HostError.h"

namespace {

// Presses a frame button; why the frame does not allow it, or nothing.
std::optional<std::string> Press(WizardFrame& frame, ScriptAction::Verb verb, WizardFrame::Move& move) {
  switch (verb) {
    case ScriptAction::Verb::Next:
      if (!frame.CanGoNext()) return "next is not possible on the last step (use finish)";
      move = frame.Next();
      break;
    case ScriptAction::Verb::Back:
      if (!frame.CanGoBack()) return "back is not possible on the first step";
      move = frame.Back();
      break;
    default:
      move = frame.Finish();
      break;
  }
  if (move == WizardFrame::Move::NotAllowed) return "the frame does not allow this on this step";
  return std::nullopt;
}

}  // namespace

ScriptRunner::Outcome ScriptRunner::Run(const Script& script) {
  const std::vector<ScriptAction>& actions = script.Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const Taken taken = Take(script.Name(), actions[i]);
    if (taken == Taken::Continues) continue;
    if (i + 1 < actions.size()) {
      throw HostError(ExitStatus::UsageError, FileLine(script.Name(), actions[i + 1].line) +
                                                  ": the run ended on line " + std::to_string(actions[i].line) +
                                                  "; no action may follow",
                      true);
    }
    return taken == Taken::Finished ? Outcome::Finished : Outcome::Cancelled;
  }
  return Outcome::Cancelled;
}

ScriptRunner::Taken ScriptRunner::Take(const std::string& name, const ScriptAction& action) {
  const int step = m_frame.StepNumber();
  const StepControls controls(m_frame.CurrentWindow());
  std::optional<std::string> problem;
  WizardFrame::Move move = WizardFrame::Move::Refused;
  Taken taken = Taken::Continues;
  switch (action.verb) {
    case ScriptAction::Verb::Click: problem = controls.Click(action.controlId); break;
    case ScriptAction::Verb::Check: problem = controls.Check(action.controlId, action.on); break;
    case ScriptAction::Verb::Text: problem = controls.SetText(action.controlId, action.text); break;
    case ScriptAction::Verb::Select: problem = controls.Select(action.controlId, action.index); break;
    case ScriptAction::Verb::Cancel: taken = Taken::Cancelled; break;
    default:
      problem = Press(m_frame, action.verb, move);
      // A refusing step keeps the run where it is and the script goes on.
      if (!problem && action.verb == ScriptAction::Verb::Finish && move == WizardFrame::Move::Moved) {
        taken = Taken::Finished;
      }
      break;
  }
  if (problem) {
    throw HostError(ExitStatus::UsageError,
                    FileLine(name, action.line) + ": " + *problem + " (step " + std::to_string(step) + ")", true);
  }
  return taken;
}
