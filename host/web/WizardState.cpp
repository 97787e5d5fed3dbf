// The window model written out for the page.
#include "host/web/WizardState.h"


namespace {

// Has no default case, so a compiler that checks enum switches can point out a new ControlKind;
// until it gets a case here it goes out as "static".
const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Dialog: return "dialog";
    case ControlKind::PushButton: return "button";
    case ControlKind::CheckBox: return "check";
    case ControlKind::RadioButton: return "radio";
    case ControlKind::GroupBox: return "group";
    case ControlKind::Static: return "static";
    case ControlKind::Edit: return "edit";
    case ControlKind::ListBox: return "list";
  }
  return "static";
}

// The low style bits of a static hold one number, not separate flags, so they are masked and
// compared whole: SS_ICON is 3, which a test for the bits of SS_CENTER (1) or SS_RIGHT (2) would
// take for either.
const char* Alignment(ControlKind kind, DWORD style) {
  if (kind != ControlKind::Static) return "left";
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: return "center";
    case SS_RIGHT: return "right";
    default: return "left";
  }
}

nlohmann::json ControlState(HWND control, const TemplateItemLayout& place) {
  const ControlKind kind = KindOfControl(control);
  const DWORD style = StyleOfControl(control);
  nlohmann::json state = {
      {"id", IdOfControl(control)},
      {"kind", KindName(kind)},
      {"text", TextOfControl(control)},
      {"x", place.x},
      {"y", place.y},
      {"cx", place.cx},
      {"cy", place.cy},
      {"enabled", IsControlEnabled(control)},
      {"tabStop", (style & WS_TABSTOP) != 0},
      {"group", (style & WS_GROUP) != 0},
      {"border", (style & WS_BORDER) != 0},
      {"align", Alignment(kind, style)},
  };
  // These keys exist for their kinds only, so a reader has to look at "kind" first.
  switch (kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: state["checked"] = IsControlChecked(control); break;
    case ControlKind::Edit:
      // Tested for edits only, since other control classes give the same bit another meaning
      // (BS_BOTTOM for buttons).
      state["readOnly"] = (style & ES_READONLY) != 0;
      state["maxLength"] = kEditTextLimit;
      break;
    case ControlKind::ListBox:
      state["items"] = ListItemsOf(control);
      state["selection"] = ListSelectionOf(control);
      break;
    default: break;
  }
  return state;
}

}  // namespace

nlohmann::json DialogState(HWND dialog, int dialogId) {
  // Without a layout for the id the controls are still listed, in a dialog of size 0 by 0 with no
  // font name and 8 points.
  const TemplateLayout layout = DialogTemplateLayout(dialogId).value_or(TemplateLayout{0, 0, "", 8, {}});
  nlohmann::json controls = nlohmann::json::array();
  const std::vector<HWND> children = ChildControls(dialog);
  // The dialog manager makes the controls in the template's order.
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Pairs by position, not by id: with 3 template items and 4 children, the fourth child gets a
    // default place. A child out of template order would take another control's geometry.
    const TemplateItemLayout place = i < layout.items.size() ? layout.items[i] : TemplateItemLayout{};
    controls.push_back(ControlState(children[i], place));
  }
  return {
      {"id", dialogId},
      {"cx", layout.cx},
      {"cy", layout.cy},
      {"font", layout.fontName},
      {"pointSize", layout.pointSize},
      {"controls", std::move(controls)},
  };
}

// A snapshot of the frame at the call; it has to be made again once the step changes.
nlohmann::json FrameState(const WizardFrame& frame) {
  return {
      {"title", frame.Title()},
      {"step", frame.StepLine()},
      {"stepNumber", frame.StepNumber()},
      {"canGoBack", frame.CanGoBack()},
      {"canGoNext", frame.CanGoNext()},
  };
}
