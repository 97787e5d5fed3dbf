// The window model written out for the page.
#include "host/web/WizardState.h"

#include "platform/classlib/Resources.h"

namespace {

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

const char* Alignment(const Window& control) {
  if (control.Kind() != ControlKind::Static) return "left";
  switch (control.style & SS_TYPEMASK) {
    case SS_CENTER: return "center";
    case SS_RIGHT: return "right";
    default: return "left";
  }
}

nlohmann::json ControlState(const Window& control) {
  nlohmann::json state = {
      {"id", control.id},
      {"kind", KindName(control.Kind())},
      {"text", control.text},
      {"x", control.x},
      {"y", control.y},
      {"cx", control.cx},
      {"cy", control.cy},
      {"enabled", control.IsEnabled()},
      {"tabStop", control.IsTabStop()},
      {"group", control.StartsGroup()},
      {"border", (control.style & WS_BORDER) != 0},
      {"align", Alignment(control)},
  };
  switch (control.Kind()) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: state["checked"] = control.check == BST_CHECKED; break;
    case ControlKind::Edit:
      state["readOnly"] = (control.style & ES_READONLY) != 0;
      state["maxLength"] = kEditTextLimit;
      break;
    case ControlKind::ListBox:
      state["items"] = control.items;
      state["selection"] = control.curSel;
      break;
    default: break;
  }
  return state;
}

}  // namespace

nlohmann::json DialogState(const Window& dialog) {
  nlohmann::json controls = nlohmann::json::array();
  for (const auto& child : dialog.children) controls.push_back(ControlState(*child));
  const DialogTemplate* dialogTemplate = dialog.dialogTemplate;
  return {
      {"id", dialog.id},
      {"cx", dialog.cx},
      {"cy", dialog.cy},
      {"font", dialogTemplate != nullptr ? std::string(dialogTemplate->fontName) : std::string()},
      {"pointSize", dialogTemplate != nullptr ? dialogTemplate->pointSize : 8},
      {"controls", std::move(controls)},
  };
}

nlohmann::json FrameState(const WizardFrame& frame) {
  return {
      {"title", frame.Title()},
      {"step", frame.StepLine()},
      {"stepNumber", frame.StepNumber()},
      {"canGoBack", frame.CanGoBack()},
      {"canGoNext", frame.CanGoNext()},
  };
}
