// Running wizard scripts: control actions through the window model, buttons through the frame.
#include "host/answers/ScriptRunner.h"

#include <vector>

#include "host/answers/InputFile.h"
#include "host/answers/StepControls.h"
#include "host/base/HostError.h"

namespace {

// Presses a frame button, or fails with why the frame does not allow it.
ErrorOr<void> Press(WizardFrame& frame, ScriptAction::Verb verb, WizardFrame::Move& move) {
  const auto refuse = [](std::string problem) { return Failure(ExitStatus::UsageError, std::move(problem)); };
  switch (verb) {
    case ScriptAction::Verb::Next:
      // Asked before the button is pressed, so that the message can name finish as the way on; the
      // test after the switch could say only that the frame does not allow it.
      if (!frame.CanGoNext()) return refuse("next is not possible on the last step (use finish)");
      move = frame.Next();
      break;
    case ScriptAction::Verb::Back:
      if (!frame.CanGoBack()) return refuse("back is not possible on the first step");
      move = frame.Back();
      break;
    default:
      // Only Finish arrives here, because Take deals with Cancel and the control verbs itself.
      move = frame.Finish();
      break;
  }
  // NotAllowed is a failure of the script, but Refused is not: it returns success, and the caller
  // learns of it from `move`.
  if (move == WizardFrame::Move::NotAllowed) return refuse("the frame does not allow this on this step");
  return {};
}

}  // namespace

ScriptRunner::Outcome ScriptRunner::Run(const Script& script) {
  const std::vector<ScriptAction>& actions = script.Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const Taken taken = Take(script.Name(), actions[i]);
    if (taken == Taken::Continues) continue;
    // Only taking the action shows whether a finish was refused, so this test comes after it; the
    // run has already ended when the error about the next line is thrown.
    if (i + 1 < actions.size()) {
      throw HostError(LineFailure(script.Name(), actions[i + 1].line,
                                  "the run ended on line " + std::to_string(actions[i].line) + "; no action may follow"));
    }
    return taken == Taken::Finished ? Outcome::Finished : Outcome::Cancelled;
  }
  // A script that runs out of actions without a successful finish counts as cancelled, and so does
  // an empty one.
  return Outcome::Cancelled;
}

ScriptRunner::Taken ScriptRunner::Take(const std::string& name, const ScriptAction& action) {
  // Read before the action, since Next and Back can change the step and the message should name
  // the one the action was given on.
  const int step = m_frame.StepNumber();
  // Built anew for each action, because the shown window may have changed since the last one.
  const StepControls controls(m_frame.CurrentWindow());
  ErrorOr<void> done;
  WizardFrame::Move move = WizardFrame::Move::Refused;
  Taken taken = Taken::Continues;
  switch (action.verb) {
    case ScriptAction::Verb::Click: done = controls.Click(action.controlId); break;
    case ScriptAction::Verb::Check: done = controls.Check(action.controlId, action.on); break;
    case ScriptAction::Verb::Text: done = controls.SetText(action.controlId, action.text); break;
    case ScriptAction::Verb::Select: done = controls.Select(action.controlId, action.index); break;
    // Cancel does nothing to the frame; the outcome alone tells the caller.
    case ScriptAction::Verb::Cancel: taken = Taken::Cancelled; break;
    default:
      done = Press(m_frame, action.verb, move);
      // A refusing step keeps the run where it is and the script goes on.
      if (done && action.verb == ScriptAction::Verb::Finish && move == WizardFrame::Move::Moved) {
        taken = Taken::Finished;
      }
      break;
  }
  if (!done) {
    throw HostError(
        LineFailure(name, action.line, done.Error().message + " (step " + std::to_string(step) + ")"));
  }
  return taken;
}
