// The buttons of a message box, as MessageBoxA offers them for each type, and the texts of the
// boxes, for the front-ends that show boxes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/Win32.h"

// The caption of a box whose request names none.
inline constexpr std::string_view kBoxCaption = "Tidewell";
// What a box says when a step refuses to be left without saying why.
inline constexpr std::string_view kSilentRefusal = "This step cannot be left with its current choices.";
// What Cancel and Escape ask before the wizard is cancelled.
inline constexpr std::string_view kAskCancel = "Cancel the wizard?";
// The caption of the confirmation shown after Finish.
inline constexpr std::string_view kConfirmationCaption = "New project information";

struct MessageBoxButton {
  std::string label;  // "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"
  int id;             // IDOK, IDCANCEL, ...
};

// MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE or MB_YESNO in `type`; the first button is the default.
std::vector<MessageBoxButton> MessageBoxButtons(UINT type);
// The answer when no one can press a button any more: the most cautious one the box has.
int CautiousAnswer(const std::vector<MessageBoxButton>& buttons);
