// The buttons of a message box, as MessageBoxA offers them for each type, for the front-ends
// that show boxes.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Win32.h"

struct MessageBoxButton {
  std::string label;  // "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"
  int id;             // IDOK, IDCANCEL, ...
};

// MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE or MB_YESNO in `type`; the first button is the default.
std::vector<MessageBoxButton> MessageBoxButtons(UINT type);
// The answer when no one can press a button any more: the most cautious one the box has.
int CautiousAnswer(const std::vector<MessageBoxButton>& buttons);
