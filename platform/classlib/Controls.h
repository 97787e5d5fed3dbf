// The controls of a dialog window as the host reads and drives them, the same on both
// back-ends: found by id, with their kind, style, text and state, and acted on through
// messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/Win32.h"

enum class ControlKind { Dialog, PushButton, CheckBox, RadioButton, GroupBox, Static, Edit, ListBox };

inline constexpr std::string_view kDialogClassName = "#32770";

// The most UTF-16 units of text an edit takes from a person: as many as javac's bound on a string
// constant, so that the longest text an edit holds is still one the step's check refuses by
// name. A text given to an edit is cut there, before a character that would pass it, as a paste
// into an edit with a limit is.
inline constexpr std::size_t kEditTextLimit = 65535;

// The kind of a window of class `className` ("BUTTON", "EDIT", "#32770", ...) with `style`.
ControlKind ControlKindOf(std::string_view className, DWORD style);

// The child control `id` of `dialog`, or nullptr when there is none (or no dialog).
HWND FindControl(HWND dialog, int id);
int IdOfControl(HWND control);
ControlKind KindOfControl(HWND control);
DWORD StyleOfControl(HWND control);
std::string TextOfControl(HWND control);  // UTF-8
bool IsControlEnabled(HWND control);
bool IsControlChecked(HWND control);  // a button whose check state is BST_CHECKED

// The dialog's child controls in their template order (the tab order).
std::vector<HWND> ChildControls(HWND dialog);
// A list box's items (UTF-8) and its selection (-1: none).
std::vector<std::string> ListItemsOf(HWND listBox);
int ListSelectionOf(HWND listBox);
// The control of `dialog` that has the keyboard focus, or nullptr; giving a control the focus.
HWND FocusedControl(HWND dialog);
void FocusControl(HWND control);

// Sends `message` to the control, as the user's actions do (BM_CLICK, WM_SETTEXT with UTF-8
// text, BM_GETCHECK, LB_GETCOUNT).
LRESULT SendControlMessage(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// A user's choice of a list item: selects it and notifies the parent with LBN_SELCHANGE.
void SelectListItem(HWND listBox, int index);

// The style of control `controlId` as the dialog template `dialogId` gives it, looked up
// through the resource chain; nullopt when the template or the control is not there.
std::optional<DWORD> TemplateControlStyle(int dialogId, int controlId);

// A dialog template's geometry in dialog units and its font, looked up through the resource
// chain: what a page draws the dialog from.
struct TemplateItemLayout {
  int id;
  int x, y, cx, cy;
};
struct TemplateLayout {
  int cx, cy;
  std::string fontName;
  int pointSize;
  std::vector<TemplateItemLayout> items;  // template order
};
std::optional<TemplateLayout> DialogTemplateLayout(int dialogId);
