// Refusing, as its step is left, a value the project cannot hold.
#include "host/writing/StepLimits.h"

#include "host/answers/AnswerCatalogue.h"
#include "host/answers/AnswerRecorder.h"
#include "host/writing/ProjectPreview.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/CWnd.h"
#include "platform/win32/Win32.h"

namespace {

// The shown step's text answer that holds `value`, as the refusal names it.
ProjectGenerator::ValueField OnShownStep(WizardFrame& frame, std::string_view value, int& controlId) {
  const std::optional<AnswerRecorder::Holder> holder = AnswerRecorder::Holding(frame, value, true);
  if (!holder) return {};
  controlId = holder->controlId;
  return {AnswerCatalogue::FieldOnStep(*holder->key, holder->step), holder->key->name};
}

std::optional<Failure> CheckShown(const TemplateSource& templates, WizardFrame& frame, int& controlId) {
  const auto origin = [&](std::string_view value) { return OnShownStep(frame, value, controlId); };
  const PreviewFiles files = ProjectPreview(templates, frame.DictionaryCopy(), origin);
  // Other failures of the templates are the confirmation's to show.
  if (files || files.Error().status != ExitStatus::InputRefused) return std::nullopt;
  return files.Error();
}

}  // namespace

namespace StepLimits {

std::optional<Failure> Check(const TemplateSource& templates, WizardFrame& frame) {
  int controlId = 0;
  return CheckShown(templates, frame, controlId);
}

bool Admit(const TemplateSource& templates, WizardFrame& frame) {
  int controlId = 0;
  const std::optional<Failure> refusal = CheckShown(templates, frame, controlId);
  if (!refusal) return true;
  AfxMessageBox(refusal->message.c_str(), MB_OK | MB_ICONEXCLAMATION);
  if (CWnd* field = frame.CurrentStep()->GetDlgItem(controlId)) field->SetFocus();
  return false;
}

}  // namespace StepLimits
