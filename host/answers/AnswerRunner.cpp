// Giving the answers to the steps through the same control actions a script takes.
#include "host/answers/AnswerRunner.h"

#include "host/answers/StepControls.h"
#include "host/base/HostError.h"

// Answers the shown step, then lets Finish walk the rest. An answer that cannot be given, or a
// step that cannot be left, ends the run with an exception.
void AnswerRunner::Run() {
  // Finish walks the following steps; each gets its answers as its window is made, after the
  // preset that was there.
  struct PresetScope {
    WizardFrame& frame;
    std::function<void()> before;
    // Restores the earlier preset on every way out, exceptions included. The preset set below
    // refers to `scope` and `this`, so it must not stay in the frame after Run.
    ~PresetScope() { frame.SetStepPreset(std::move(before)); }
  } scope{m_frame, m_frame.StepPreset()};
  m_frame.SetStepPreset([this, &scope] {
    if (scope.before) scope.before();
    AnswerShownStep(nullptr);
  });
  // The shown step's window already exists, so the preset would come too late for it.
  AnswerShownStep(nullptr);
  const WizardFrame::Move move = m_frame.Finish();
  if (move == WizardFrame::Move::Moved) return;
  throw HostError(ExitStatus::UsageError, "step " + std::to_string(m_frame.StepNumber()) +
                                              " could not be left with these answers" +
                                              (move == WizardFrame::Move::Refused ? " (its message is above)" : ""));
}

// Fills in the shown step without leaving it. Answers that fail become "skipped ..." notes and the
// others are still given, whereas Run stops at the first failure.
void AnswerRunner::Preset(std::vector<std::string>& notes) const { AnswerShownStep(&notes); }

void AnswerRunner::AnswerShownStep(std::vector<std::string>* notes) const {
  const int dialogId = int(m_frame.CurrentStep()->GetTemplateID());
  // The kind of mail selects which binding of each answer counts, and with it which of the two
  // step-2 templates.
  const MailKind mail = m_answers.Mail();
  // A row's switch comes before the row's own answers, wherever each was given.
  for (const bool rowAnswers : {false, true}) {
    // If "version.value" was given before "version=on", the first pass still checks the box and
    // the second then sets the value; in the given order the value would be refused.
    for (const Answer& answer : m_answers.All()) {
      const AnswerBinding& binding = answer.key->For(mail);
      const bool isRowAnswer = !answer.key->row.empty();
      // Answers of other steps are passed over without a note, as are those that do not exist on
      // this path, whose dialog id is 0.
      if (binding.dialogId != dialogId || isRowAnswer != rowAnswers) continue;
      const ErrorOr<void> given = Give(answer, binding);
      if (given) continue;
      if (notes == nullptr) ThrowFailure(given.Error());
      notes->push_back("skipped " + given.Error().message);
    }
  }
}

ErrorOr<void> AnswerRunner::Give(const Answer& answer, const AnswerBinding& binding) const {
  if (!answer.key->row.empty()) {
    // A row's own answers only mean something while the row is in the dialog.
    const StepControls controls(m_frame.CurrentWindow());
    // Never nullptr: each `row` is the name of an include key that the catalogue's constructor
    // adds just before the row's other keys.
    const AnswerKey* include = AnswerCatalogue::Get().Find(answer.key->row);
    const AnswerBinding& includeBinding = include->For(m_answers.Mail());
    // On the person path the include switch has no control, so the box is null and the answer goes
    // through. A box that cannot be found does not block it either.
    const ErrorOr<HWND> box =
        includeBinding.controlId != 0 ? controls.Find(includeBinding.controlId, ControlKind::CheckBox) : nullptr;
    if (box && box.Value() != nullptr && !IsControlChecked(box.Value())) {
      // Names the answer that switched the row off, if there was one. "version.value" alone also
      // fails while the version box is unchecked, but then without that addition.
      const Answer* given = m_answers.Find(answer.key->row);
      return answer.Error("needs " + answer.key->row + "=on (the field is not included" +
                          (given != nullptr ? ": " + given->Describe() : std::string()) + ")");
    }
  }
  return Apply(answer, binding);
}

ErrorOr<void> AnswerRunner::Apply(const Answer& answer, const AnswerBinding& binding) const {
  const StepControls controls(m_frame.CurrentWindow(), answer.key->name);
  // Stays a success when no case acts, as for a switch that has no control.
  ErrorOr<void> given;
  switch (answer.key->type) {
    case AnswerType::Choice:
      for (const AnswerChoice& choice : answer.key->choices) {
        if (choice.value == answer.value) given = controls.Click(choice.controlId);
      }
      break;
    case AnswerType::Switch:
      if (binding.controlId != 0) given = controls.Check(binding.controlId, answer.value == "on");
      break;
    case AnswerType::Text:
    case AnswerType::Count:
      given = controls.SetText(binding.controlId, answer.value);
      break;
    case AnswerType::Retry: {
      const bool none = answer.value == answer.key->choices.front().value;
      // Selects the radio button first and writes the minutes only if that worked, so the first
      // failure is the one reported. With "none" the edit is left alone.
      given = controls.Click(answer.key->choices[none ? 0 : 1].controlId);
      if (given && !none) given = controls.SetText(answer.key->minutesControlId, answer.value);
      break;
    }
  }
  if (!given) {
    // Puts the step number around the control's message, and answer.Error ties it to the answer
    // concerned.
    return answer.Error("cannot be given on step " + std::to_string(m_frame.StepNumber()) + ": " +
                        given.Error().message);
  }
  return {};
}
