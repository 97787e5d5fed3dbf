// The kind of a control from its window class and style, the same for both back-ends.
#include "platform/classlib/Controls.h"

#include "platform/classlib/TextCompare.h"

namespace {

ControlKind ButtonKind(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return ControlKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return ControlKind::RadioButton;
    case BS_GROUPBOX:
      return ControlKind::GroupBox;
    default:
      return ControlKind::PushButton;
  }
}

}  // namespace

ControlKind ControlKindOf(std::string_view className, DWORD style) {
  if (className == kDialogClassName) return ControlKind::Dialog;
  if (EqualsIgnoringCase(className, "BUTTON")) return ButtonKind(style);
  if (EqualsIgnoringCase(className, "EDIT")) return ControlKind::Edit;
  if (EqualsIgnoringCase(className, "LISTBOX")) return ControlKind::ListBox;
  // STATIC, and any class without behaviour of its own: it only shows its text.
  return ControlKind::Static;
}
