// CListBox: the list-box messages as member functions.
#include "platform/classlib/CWnd.h"

// Turns each call into a list-box message sent to the window and hands the reply back as an int,
// with indexes passed on unchecked.
int CListBox::GetCount() const { return int(SendMessage(LB_GETCOUNT)); }

int CListBox::GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }

int CListBox::SetCurSel(int index) { return int(SendMessage(LB_SETCURSEL, WPARAM(index))); }

int CListBox::GetText(int index, CString& text) const {
  const int length = GetTextLen(index);
  // A failed length query returns before `text` is touched, so the caller's string keeps its
  // value.
  if (length == LB_ERR) return LB_ERR;
  // The extra byte takes the terminator that LB_GETTEXT writes; the resize below drops it again,
  // so a three-letter entry uses four bytes and returns 3.
  std::string buffer(std::size_t(length) + 1, '\0');
  SendMessage(LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(std::size_t(length));
  text = CString(std::move(buffer));
  return length;
}

int CListBox::GetTextLen(int index) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(index))); }

int CListBox::InsertString(int index, const char* text) {
  return int(SendMessage(LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text)));
}

int CListBox::DeleteString(int index) { return int(SendMessage(LB_DELETESTRING, WPARAM(index))); }

int CListBox::FindString(int startAfter, const char* prefix) const {
  return int(SendMessage(LB_FINDSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(prefix)));
}

void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
