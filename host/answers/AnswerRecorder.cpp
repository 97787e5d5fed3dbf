// Reading the answers of a run from the controls of its step windows.
#include "host/answers/AnswerRecorder.h"

#include <map>
#include <optional>

#include "host/answers/AnswerCatalogue.h"
#include "host/template/EscapedValue.h"
#include "platform/classlib/Window.h"

namespace {

bool IsChecked(const Window* control) {
  return control != nullptr && control->check == BST_CHECKED;
}

std::string TextOf(const Window* control) { return control == nullptr ? std::string() : control->text; }

// The binding of `key` on the step whose template is `dialogId`, or nullptr.
const AnswerBinding* BindingOn(const AnswerKey& key, int dialogId) {
  if (key.support.dialogId == dialogId) return &key.support;
  if (key.person.dialogId == dialogId) return &key.person;
  return nullptr;
}

std::optional<std::string> Read(const AnswerKey& key, const AnswerBinding& binding, const Window& dialog) {
  switch (key.type) {
    case AnswerType::Choice:
      for (const AnswerChoice& choice : key.choices) {
        if (IsChecked(dialog.FindChild(choice.controlId))) return std::string(choice.value);
      }
      return std::nullopt;
    case AnswerType::Switch: {
      const Window* box = dialog.FindChild(binding.controlId);
      // A box that cannot change is no choice of the run.
      if (binding.controlId == 0 || box == nullptr || !box->IsEnabled()) return std::nullopt;
      return std::string(IsChecked(box) ? "on" : "off");
    }
    case AnswerType::Text:
    case AnswerType::Count:
      return TextOf(dialog.FindChild(binding.controlId));
    case AnswerType::Retry:
      if (IsChecked(dialog.FindChild(key.choices.front().controlId))) return std::string(key.choices.front().value);
      return TextOf(dialog.FindChild(key.minutesControlId));
  }
  return std::nullopt;
}

}  // namespace

std::string AnswerRecorder::Record(WizardFrame& frame) {
  const AnswerCatalogue& catalogue = AnswerCatalogue::Get();
  std::map<std::string, std::string, std::less<>> values;
  for (;;) {
    const Window* dialog = frame.CurrentWindow();
    const int dialogId = int(frame.CurrentStep()->GetTemplateID());
    for (const AnswerKey& key : catalogue.Keys()) {
      const AnswerBinding* binding = BindingOn(key, dialogId);
      if (binding == nullptr) continue;
      if (std::optional<std::string> value = Read(key, *binding, *dialog)) values[key.name] = std::move(*value);
    }
    if (!frame.CanGoBack() || frame.Back() != WizardFrame::Move::Moved) break;
  }
  std::string lines;
  for (const AnswerKey& key : catalogue.Keys()) {
    const auto found = values.find(key.name);
    if (found == values.end()) continue;
    if (!key.row.empty()) {
      // The answers of a row that is not included would be refused when read back.
      const auto include = values.find(key.row);
      if (include != values.end() && include->second == "off") continue;
    }
    lines += key.name + "=" + EscapeValue(found->second) + "\n";
  }
  return lines;
}
