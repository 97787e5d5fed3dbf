// Actions on the controls of the shown step, as a user could take them: each refuses what the
// user could not do (a missing id, a control of another kind, a disabled box, a read-only edit,
// an item that is not in the list).
#pragma once

#include <optional>
#include <string>

#include "platform/classlib/Window.h"

class StepControls {
 public:
  // Messages name a control by its kind and id ("check box 1023"), as a script names it, or,
  // with `shownName`, as "the check box of SHOWN-NAME" (an answer key).
  explicit StepControls(HWND dialog, std::string shownName = {})
      : m_hDialog(dialog), m_strShownName(std::move(shownName)) {}

  // Each returns why the action is not possible, or nothing when it was taken.
  std::optional<std::string> Click(int id) const;
  std::optional<std::string> Check(int id, bool on) const;
  std::optional<std::string> SetText(int id, const std::string& text) const;
  std::optional<std::string> Select(int id, int index) const;

  // The control `id`, or why there is none of that kind.
  std::optional<std::string> Find(int id, ControlKind kind, Window*& control) const;

 private:
  std::string Named(const Window& control) const;
  std::optional<std::string> RequireEnabled(const Window& control) const;

  HWND m_hDialog;
  std::string m_strShownName;
};

// "check box", "edit", ...: the kind as the messages name it.
const char* ControlKindName(ControlKind kind);
