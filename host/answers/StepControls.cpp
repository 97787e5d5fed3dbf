// Actions on the controls of the shown step through the window model's messages.
#include "host/answers/StepControls.h"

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
  return "control";
}

namespace {

// "a check box", "an edit".
std::string WithArticle(ControlKind kind) {
  const std::string name = ControlKindName(kind);
  return (name.front() == 'e' ? "an " : "a ") + name;
}

std::optional<std::string> FindAny(HWND dialog, int id, Window*& control) {
  control = dialog == nullptr ? nullptr : dialog->FindChild(id);
  if (control == nullptr) return "no control " + std::to_string(id) + " on this step";
  return std::nullopt;
}

}  // namespace

std::string StepControls::Named(const Window& control) const {
  const std::string kind = ControlKindName(control.Kind());
  if (!m_strShownName.empty()) return "the " + kind + " of " + m_strShownName;
  return kind + " " + std::to_string(control.id);
}

std::optional<std::string> StepControls::RequireEnabled(const Window& control) const {
  if (!control.IsEnabled()) return Named(control) + " is disabled";
  return std::nullopt;
}

std::optional<std::string> StepControls::Find(int id, ControlKind kind, Window*& control) const {
  if (auto problem = FindAny(m_hDialog, id, control)) return problem;
  if (control->Kind() != kind) {
    return "control " + std::to_string(id) + " is " + WithArticle(control->Kind()) + ", not " + WithArticle(kind);
  }
  return std::nullopt;
}

std::optional<std::string> StepControls::Click(int id) const {
  Window* control = nullptr;
  if (auto problem = FindAny(m_hDialog, id, control)) return problem;
  const ControlKind kind = control->Kind();
  if (kind != ControlKind::PushButton && kind != ControlKind::CheckBox && kind != ControlKind::RadioButton) {
    return "control " + std::to_string(id) + " is " + WithArticle(kind) + " and cannot be clicked";
  }
  if (auto problem = RequireEnabled(*control)) return problem;
  SendMessage(control, BM_CLICK);
  return std::nullopt;
}

std::optional<std::string> StepControls::Check(int id, bool on) const {
  Window* control = nullptr;
  if (auto problem = Find(id, ControlKind::CheckBox, control)) return problem;
  const bool checked = SendMessage(control, BM_GETCHECK) == LRESULT(BST_CHECKED);
  if (checked == on) return std::nullopt;
  if (auto problem = RequireEnabled(*control)) return problem;
  SendMessage(control, BM_CLICK);
  return std::nullopt;
}

std::optional<std::string> StepControls::SetText(int id, const std::string& text) const {
  Window* control = nullptr;
  if (auto problem = Find(id, ControlKind::Edit, control)) return problem;
  if (auto problem = RequireEnabled(*control)) return problem;
  if ((control->style & ES_READONLY) != 0) return Named(*control) + " is read-only";
  SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return std::nullopt;
}

std::optional<std::string> StepControls::Select(int id, int index) const {
  Window* control = nullptr;
  if (auto problem = Find(id, ControlKind::ListBox, control)) return problem;
  if (auto problem = RequireEnabled(*control)) return problem;
  const LRESULT count = SendMessage(control, LB_GETCOUNT);
  if (index < 0 || index >= count) {
    return "list box " + std::to_string(id) + " has no item " + std::to_string(index) + " (it holds " +
           std::to_string(count) + ")";
  }
  SelectListItem(control, index);
  return std::nullopt;
}
