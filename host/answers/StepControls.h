// Actions on the controls of the shown step, as a user could take them: each refuses what the
// user could not do (a missing id, a control of another kind, a disabled box, a read-only edit,
// an item that is not in the list).
#pragma once

#include <string>

#include "host/base/Failure.h"
#include "platform/classlib/Controls.h"

// `text` as an edit keeps it: at most kEditTextLimit UTF-16 units, cut before a character that
// would pass them.
std::string WithinEditLimit(const std::string& text);

class StepControls {
 public:
  // Messages name a control by its kind and id ("check box 1023"), as a script names it, or,
  // with `shownName`, as "the check box of SHOWN-NAME" (an answer key).
  explicit StepControls(HWND dialog, std::string shownName = {})
      : m_hDialog(dialog), m_strShownName(std::move(shownName)) {}

  // Each takes the action, or fails (usage error) with why it is not possible.
  ErrorOr<void> Click(int id) const;
  ErrorOr<void> Check(int id, bool on) const;
  ErrorOr<void> SetText(int id, const std::string& text) const;
  ErrorOr<void> Select(int id, int index) const;

  // The control `id`, or fails with why there is none of that kind.
  ErrorOr<HWND> Find(int id, ControlKind kind) const;

 private:
  std::string Named(HWND control) const;
  ErrorOr<void> RequireEnabled(HWND control) const;

  HWND m_hDialog;
  std::string m_strShownName;
};

// "check box", "edit", ...: the kind as the messages name it.
const char* ControlKindName(ControlKind kind);
