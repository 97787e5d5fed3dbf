// Reading and searching the items of a list box through its messages.
#include "steps/ListItems.h"

#include <string>

// Sends raw list box messages, so any CWnd that is a list box will do. FindListItemExact compares
// whole texts fetched by ListItemText.
CString ListItemText(const CWnd& list, int index) {
  const LRESULT length = list.SendMessage(LB_GETTEXTLEN, WPARAM(index));
  if (length < 0) return CString();
  // LB_GETTEXTLEN does not count the terminating null that LB_GETTEXT writes, hence the extra
  // byte; the resize below drops it.
  std::string text(std::size_t(length) + 1, '\0');
  const LRESULT copied = list.SendMessage(LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
  if (copied < 0) return CString();
  text.resize(std::size_t(copied));
  return CString(std::move(text));
}

int FindListItemExact(const CWnd& list, const char* text, int first) {
  const int count = int(list.SendMessage(LB_GETCOUNT));
  for (int index = first; index < count; ++index) {
    if (ListItemText(list, index) == text) return index;
  }
  return int(LB_ERR);
}

void AppendListItem(const CWnd& list, const char* text) {
  list.SendMessage(LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text));
}
