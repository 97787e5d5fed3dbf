// Reading the answers of a run from the controls of its step windows.
#include "host/answers/AnswerRecorder.h"

#include <algorithm>
#include <map>
#include <optional>

#include "host/answers/AnswerCatalogue.h"
#include "host/template/EscapedValue.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/Controls.h"
#include "resources/RetryMinutes.h"

namespace {

// A control that is not in the window counts as unchecked.
bool IsChecked(HWND control) { return control != nullptr && IsControlChecked(control); }

std::string TextOf(HWND control) { return control == nullptr ? std::string() : TextOfControl(control); }

// The binding of `key` on the step whose template is `dialogId`, or nullptr.
const AnswerBinding* BindingOn(const AnswerKey& key, int dialogId) {
  // Steps 1 and 3 have one template for both paths, with equal bindings, so taking the support one
  // first makes no difference there. The two step-2 templates tell the paths apart.
  if (key.support.dialogId == dialogId) return &key.support;
  if (key.person.dialogId == dialogId) return &key.person;
  return nullptr;
}

// Reads one answer from its control; nullopt means there is nothing to record. The dialog and step
// are left at 0 for ReadShownStep to fill in.
std::optional<AnswerRecorder::Recorded> Read(const AnswerKey& key, const AnswerBinding& binding, HWND dialog) {
  switch (key.type) {
    case AnswerType::Choice:
      for (const AnswerChoice& choice : key.choices) {
        if (IsChecked(FindControl(dialog, choice.controlId))) {
          return AnswerRecorder::Recorded{std::string(choice.value)};
        }
      }
      // With no button of the group checked, the key is left out rather than given a default.
      return std::nullopt;
    case AnswerType::Switch: {
      HWND box = FindControl(dialog, binding.controlId);
      // A box that cannot change is no choice of the run.
      if (binding.controlId == 0 || box == nullptr || !IsControlEnabled(box)) return std::nullopt;
      return AnswerRecorder::Recorded{IsChecked(box) ? "on" : "off", binding.controlId};
    }
    case AnswerType::Text:
      // The text is kept as it stands, unescaped, so Holding can compare it directly; Record
      // escapes it.
      return AnswerRecorder::Recorded{TextOf(FindControl(dialog, binding.controlId)), binding.controlId};
    case AnswerType::Count: {
      // As the step took it: " 3" and "+3" are 3, and a count below 0 makes what 0 makes.
      const std::string text = TextOf(FindControl(dialog, binding.controlId));
      const std::optional<int> count = DDX_IntegerOf(text);
      // For example, -2 is recorded as "0", while text that is no number is recorded unchanged.
      return AnswerRecorder::Recorded{count ? std::to_string(std::max(*count, 0)) : text, binding.controlId};
    }
    case AnswerType::Retry: {
      // The "none" button decides first; whatever is left in the minutes edit is then ignored.
      if (IsChecked(FindControl(dialog, key.choices.front().controlId))) {
        return AnswerRecorder::Recorded{std::string(key.choices.front().value)};
      }
      // As the step took them: " 5" and "+5" are 5.
      const std::string text = TextOf(FindControl(dialog, key.minutesControlId));
      const RetryMinutes minutes = ReadRetryMinutes(text);
      // Minutes with a fault are recorded as typed.
      return AnswerRecorder::Recorded{minutes.fault == RetryMinutes::Fault::None ? minutes.digits : text,
                                      key.minutesControlId};
    }
  }
  return std::nullopt;
}

// The values of the shown step's controls into `values`.
void ReadShownStep(WizardFrame& frame, AnswerRecorder::Values& values) {
  // The window and the template id must belong to the same step, since the id selects the bindings
  // whose controls are looked up in the window.
  HWND dialog = frame.CurrentWindow();
  const int dialogId = int(frame.CurrentStep()->GetTemplateID());
  for (const AnswerKey& key : AnswerCatalogue::Get().Keys()) {
    const AnswerBinding* binding = BindingOn(key, dialogId);
    // Skips the keys of other steps and those of the other path's step 2.
    if (binding == nullptr) continue;
    if (std::optional<AnswerRecorder::Recorded> value = Read(key, *binding, dialog)) {
      value->dialogId = dialogId;
      value->step = frame.StepNumber();
      // Replaces an earlier entry for the same key.
      values[key.name] = std::move(*value);
    }
  }
}

}  // namespace

// Reads the shown step before going back, so steps after it are not covered. The loop ends on the
// first step, or earlier if Back does not move.
AnswerRecorder::Values AnswerRecorder::Read(WizardFrame& frame) {
  Values values;
  for (;;) {
    ReadShownStep(frame, values);
    if (!frame.CanGoBack() || frame.Back() != WizardFrame::Move::Moved) break;
  }
  return values;
}

void AnswerRecorder::NoteInitial(WizardFrame& frame, Initial& initial) {
  Values values;
  ReadShownStep(frame, values);
  // emplace keeps the first value noted for a key and template, so a window created again later
  // does not overwrite the starting value.
  for (auto& [name, value] : values) initial.emplace(std::make_pair(name, value.dialogId), std::move(value.value));
}

// With "version" off, "version.visible", "version.read-only" and "version.value" are dropped, but
// "version=off" itself stays.
AnswerRecorder::Values AnswerRecorder::Recordable(WizardFrame& frame) {
  Values values = Read(frame);
  for (const AnswerKey& key : AnswerCatalogue::Get().Keys()) {
    if (key.row.empty()) continue;
    // The answers of a row that is not included would be refused when read back.
    const auto include = values.find(key.row);
    // A missing include entry keeps the row's answers: on the person path the include switch has
    // no control and is never recorded, though the field is there.
    if (include != values.end() && include->second.value == "off") values.erase(key.name);
  }
  return values;
}

AnswerRecorder::Lines AnswerRecorder::Record(WizardFrame& frame, const Initial& initial) {
  const Values values = Recordable(frame);
  Lines lines;
  // Goes by the catalogue, not the map's alphabetical order, so "mail" comes first and a row's
  // switch precedes its own answers.
  for (const AnswerKey& key : AnswerCatalogue::Get().Keys()) {
    const auto found = values.find(key.name);
    if (found == values.end()) continue;
    const std::string line = key.name + "=" + EscapeValue(found->second.value) + "\n";
    lines.all += line;
    // The template is part of the lookup because a key such as "host.visible" has a control on
    // both step-2 templates, each with its own starting value.
    const auto start = initial.find(std::make_pair(key.name, found->second.dialogId));
    // A value with no noted start counts as given. An untouched title thus goes into `all` alone,
    // a changed one into both.
    if (start == initial.end() || start->second != found->second.value) lines.given += line;
  }
  return lines;
}

// Compares the raw text exactly and, if several text answers hold the value, returns the first in
// catalogue order. It uses Read, not Recordable, so a field that is not included can be found too.
std::optional<AnswerRecorder::Holder> AnswerRecorder::Holding(WizardFrame& frame, std::string_view value,
                                                              bool shownStepOnly) {
  Values values;
  if (shownStepOnly) {
    ReadShownStep(frame, values);
  } else {
    values = Read(frame);
  }
  for (const AnswerKey& key : AnswerCatalogue::Get().Keys()) {
    const auto found = values.find(key.name);
    if (key.type != AnswerType::Text || found == values.end() || found->second.value != value) continue;
    // The key points into the catalogue, not into the local `values`, so it outlives this call.
    return Holder{&key, found->second.controlId, found->second.step};
  }
  return std::nullopt;
}
