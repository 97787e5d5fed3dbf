// Runs the wizard without a person: on each step as it is shown, the answers for that step
// become control actions; Finish on the first step leaves it and every following one.
#pragma once

#include <string>
#include <vector>

#include "host/answers/Answers.h"
#include "host/frame/WizardFrame.h"

class AnswerRunner {
 public:
  AnswerRunner(WizardFrame& frame, const Answers& answers) : m_frame(frame), m_answers(answers) {}

  // Returns once Finish succeeded. Throws HostError (usage error) when an answer cannot be
  // given on its step (a control that cannot change, a row that is not included) or a step
  // refuses to be left with the answers.
  void Run();
  // Gives the shown step its answers without leaving it; an answer that cannot be given is
  // skipped, and a note that says so added to `notes`. For steps preset with recorded answers as
  // they are shown.
  void Preset(std::vector<std::string>& notes) const;

 private:
  void AnswerShownStep(std::vector<std::string>* notes) const;
  ErrorOr<void> Give(const Answer& answer, const AnswerBinding& binding) const;
  ErrorOr<void> Apply(const Answer& answer, const AnswerBinding& binding) const;

  WizardFrame& m_frame;
  const Answers& m_answers;
};
