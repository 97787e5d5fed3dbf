// Actions on the controls of the shown step, as a user could take them: each refuses what the
// user could not do (a missing id, a control of another kind, a disabled box, a read-only edit,
// an item that is not in the list).
#pragma once

#include <optional>
#include <string>

#include "platform/classlib/Window.h"

class StepControls {
 public:
  explicit StepControls(HWND dialog) : m_hDialog(dialog) {}

  // Each returns why the action is not possible, or nothing when it was taken.
  std::optional<std::string> Click(int id) const;
  std::optional<std::string> Check(int id, bool on) const;
  std::optional<std::string> SetText(int id, const std::string& text) const;
  std::optional<std::string> Select(int id, int index) const;

  // The control `id`, or why there is none of that kind.
  std::optional<std::string> Find(int id, ControlKind kind, Window*& control) const;

 private:
  HWND m_hDialog;
};

// "check box", "edit", ...: the kind as the messages name it.
const char* ControlKindName(ControlKind kind);
