// Actions on the controls of the shown step through their messages.
#include "host/answers/StepControls.h"

#include <algorithm>

#include "host/base/Utf8Sequence.h"

// Acts on the controls of the shown step by sending them messages. Each action finds its control
// by id, tests its kind, then whether it is enabled and whatever else the action needs, and sends
// or selects only at the end, so a refused action leaves the control as it was. Refusals are
// returned as usage errors, not thrown, and the caller must test them. The actions share the
// dialog handle and the optional shown name, and change neither.
const char* ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Dialog: return "dialog";
    case ControlKind::PushButton: return "button";
    case ControlKind::CheckBox: return "check box";
    case ControlKind::RadioButton: return "radio button";
    case ControlKind::GroupBox: return "group box";
    case ControlKind::Static: return "static text";
    case ControlKind::Edit: return "edit";
    case ControlKind::ListBox: return "list box";
  }
  // Reached only by a value outside the cases above. The name is never empty, which WithArticle
  // needs for name.front().
  return "control";
}

namespace {

// "a check box", "an edit".
std::string WithArticle(ControlKind kind) {
  const std::string name = ControlKindName(kind);
  // Of the names above only "edit" starts with a vowel, so testing for 'e' is enough; a name with
  // another initial vowel needs this test widened.
  return (name.front() == 'e' ? "an " : "a ") + name;
}

Failure Refused(std::string problem) { return Failure(ExitStatus::UsageError, std::move(problem)); }

ErrorOr<HWND> FindAny(HWND dialog, int id) {
  HWND control = FindControl(dialog, id);
  if (control == nullptr) return Refused("no control " + std::to_string(id) + " on this step");
  return control;
}

}  // namespace

std::string WithinEditLimit(const std::string& text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    char32_t ch = 0;
    // Malformed bytes are the script's to refuse: counted here as a unit each.
    const std::size_t length = std::max<std::size_t>(Utf8Sequence(std::string_view(text).substr(at), ch), 1);
    // A character above U+FFFF takes a surrogate pair in UTF-16, so U+1F600 counts as two units.
    units += ch > 0xFFFF ? 2 : 1;
    // `at` still stands at the start of this character, so the cut never splits a UTF-8 sequence.
    // With one unit left, a two-unit character is dropped whole.
    if (units > kEditTextLimit) return text.substr(0, at);
    at += length;
  }
  return text;
}

std::string StepControls::Named(HWND control) const {
  const std::string kind = ControlKindName(KindOfControl(control));
  if (!m_strShownName.empty()) return "the " + kind + " of " + m_strShownName;
  return kind + " " + std::to_string(IdOfControl(control));
}

ErrorOr<void> StepControls::RequireEnabled(HWND control) const {
  if (!IsControlEnabled(control)) return Refused(Named(control) + " is disabled");
  return {};
}

ErrorOr<HWND> StepControls::Find(int id, ControlKind kind) const {
  ErrorOr<HWND> control = FindAny(m_hDialog, id);
  // Only a control that was found has a kind to compare; a failed lookup passes through with its
  // own message.
  if (control && KindOfControl(control.Value()) != kind) {
    return Refused("control " + std::to_string(id) + " is " + WithArticle(KindOfControl(control.Value())) + ", not " +
                   WithArticle(kind));
  }
  return control;
}

ErrorOr<void> StepControls::Click(int id) const {
  // Three kinds can be clicked, so the lookup takes any kind and the test follows here; Find
  // accepts just one.
  const ErrorOr<HWND> found = FindAny(m_hDialog, id);
  if (!found) return found.Error();
  HWND control = found.Value();
  const ControlKind kind = KindOfControl(control);
  if (kind != ControlKind::PushButton && kind != ControlKind::CheckBox && kind != ControlKind::RadioButton) {
    return Refused("control " + std::to_string(id) + " is " + WithArticle(kind) + " and cannot be clicked");
  }
  if (ErrorOr<void> enabled = RequireEnabled(control); !enabled) return enabled;
  SendControlMessage(control, BM_CLICK);
  return {};
}

ErrorOr<void> StepControls::Check(int id, bool on) const {
  const ErrorOr<HWND> found = Find(id, ControlKind::CheckBox);
  if (!found) return found.Error();
  HWND control = found.Value();
  const bool checked = IsControlChecked(control);
  // A box already in the wanted state succeeds before the enabled test, even when disabled.
  // Clicking it would turn it the other way.
  if (checked == on) return {};
  if (ErrorOr<void> enabled = RequireEnabled(control); !enabled) return enabled;
  SendControlMessage(control, BM_CLICK);
  return {};
}

ErrorOr<void> StepControls::SetText(int id, const std::string& text) const {
  const ErrorOr<HWND> found = Find(id, ControlKind::Edit);
  if (!found) return found.Error();
  HWND control = found.Value();
  if (ErrorOr<void> enabled = RequireEnabled(control); !enabled) return enabled;
  // A read-only edit can still be enabled, so the style needs its own test.
  if ((StyleOfControl(control) & ES_READONLY) != 0) return Refused(Named(control) + " is read-only");
  // Text over the limit is shortened, not refused. The local string must live until the send
  // returns, since the message carries a pointer into it.
  const std::string kept = WithinEditLimit(text);
  SendControlMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kept.c_str()));
  return {};
}

ErrorOr<void> StepControls::Select(int id, int index) const {
  const ErrorOr<HWND> found = Find(id, ControlKind::ListBox);
  if (!found) return found.Error();
  HWND control = found.Value();
  if (ErrorOr<void> enabled = RequireEnabled(control); !enabled) return enabled;
  const LRESULT count = SendControlMessage(control, LB_GETCOUNT);
  // Indexes start at zero: a list of 3 items takes 0 to 2, and an empty list refuses every index.
  if (index < 0 || index >= count) {
    return Refused("list box " + std::to_string(id) + " has no item " + std::to_string(index) + " (it holds " +
                   std::to_string(count) + ")");
  }
  SelectListItem(control, index);
  return {};
}
