// The host's view of a dialog's controls over the headless window model.
#include "platform/classlib/Controls.h"

#include "platform/classlib/Resources.h"
#include "platform/classlib/Window.h"

// Only a null dialog is tolerated. Any other handle is dereferenced without asking IsWindow, here
// and in the accessors below, so callers must pass live windows.
HWND FindControl(HWND dialog, int id) { return dialog == nullptr ? nullptr : dialog->FindChild(id); }

int IdOfControl(HWND control) { return control->id; }

ControlKind KindOfControl(HWND control) { return control->Kind(); }

DWORD StyleOfControl(HWND control) { return control->style; }

std::string TextOfControl(HWND control) { return control->text; }

bool IsControlEnabled(HWND control) { return control->IsEnabled(); }

bool IsControlChecked(HWND control) { return control->check == BST_CHECKED; }

// The handles are borrowed from the dialog, in template order, and dangle once it is destroyed.
std::vector<HWND> ChildControls(HWND dialog) {
  std::vector<HWND> controls;
  for (const auto& child : dialog->children) controls.push_back(child.get());
  return controls;
}

std::vector<std::string> ListItemsOf(HWND listBox) { return listBox->items; }

int ListSelectionOf(HWND listBox) { return listBox->curSel; }

HWND FocusedControl(HWND dialog) {
  HWND focus = GetFocus();
  // Only a direct child counts: focus on the dialog itself or in another dialog gives nullptr.
  return focus != nullptr && focus->parent == dialog ? focus : nullptr;
}

void FocusControl(HWND control) { SetFocus(control); }

LRESULT SendControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(control, message, wParam, lParam);
}

// Reads the style the template declares, not the live window's, so a later EnableWindow does not
// show. Among items sharing an id the first wins.
std::optional<DWORD> TemplateControlStyle(int dialogId, int controlId) {
  const DialogTemplate* dialog = AfxFindDialogTemplate(dialogId);
  if (dialog == nullptr) return std::nullopt;
  for (const DialogItemTemplate& item : dialog->items) {
    if (item.id == controlId) return item.style;
  }
  return std::nullopt;
}

std::optional<TemplateLayout> DialogTemplateLayout(int dialogId) {
  const DialogTemplate* dialog = AfxFindDialogTemplate(dialogId);
  if (dialog == nullptr) return std::nullopt;
  // The font name is copied into a string of the layout's own, while the template holds just a
  // view. Item positions and sizes stay in dialog units.
  TemplateLayout layout{dialog->cx, dialog->cy, std::string(dialog->fontName), dialog->pointSize, {}};
  for (const DialogItemTemplate& item : dialog->items) layout.items.push_back({item.id, item.x, item.y, item.cx, item.cy});
  return layout;
}
