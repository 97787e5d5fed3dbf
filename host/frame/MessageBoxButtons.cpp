// The buttons of each type of message box.
#include "host/frame/MessageBoxButtons.h"

// Maps a box type to its buttons, and picks the fallback answer from such a list.
std::vector<MessageBoxButton> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"Abort", IDABORT}, {"Retry", IDRETRY}, {"Ignore", IDIGNORE}};
    case MB_YESNO: return {{"Yes", IDYES}, {"No", IDNO}};
    default: return {{"OK", IDOK}};
  }
}

int CautiousAnswer(const std::vector<MessageBoxButton>& buttons) {
  // The order of ids outranks the order of buttons: Abort, Retry, Ignore gives IDIGNORE.
  for (int id : {IDCANCEL, IDNO, IDIGNORE}) {
    for (const MessageBoxButton& button : buttons) {
      if (button.id == id) return id;
    }
  }
  // Reached for a lone OK; the list must not be empty.
  return buttons.front().id;
}
