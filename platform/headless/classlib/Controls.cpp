// The host's view of a dialog's controls over the headless window model.
#include "platform/classlib/Controls.h"

#include "platform/classlib/Resources.h"
#include "platform/classlib/Window.h"

HWND FindControl(HWND dialog, int id) { return dialog == nullptr ? nullptr : dialog->FindChild(id); }

int IdOfControl(HWND control) { return control->id; }

ControlKind KindOfControl(HWND control) { return control->Kind(); }

DWORD StyleOfControl(HWND control) { return control->style; }

std::string TextOfControl(HWND control) { return control->text; }

bool IsControlEnabled(HWND control) { return control->IsEnabled(); }

bool IsControlChecked(HWND control) { return control->check == BST_CHECKED; }

LRESULT SendControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(control, message, wParam, lParam);
}

std::optional<DWORD> TemplateControlStyle(int dialogId, int controlId) {
  const DialogTemplate* dialog = AfxFindDialogTemplate(dialogId);
  if (dialog == nullptr) return std::nullopt;
  for (const DialogItemTemplate& item : dialog->items) {
    if (item.id == controlId) return item.style;
  }
  return std::nullopt;
}
