// CString: string-table loads and the substring operations.
#include "platform/classlib/CString.h"

#include <algorithm>

#include "platform/classlib/Resources.h"

BOOL CString::LoadString(UINT nID) {
  std::string text;
  if (!AfxLoadString(nID, text)) return FALSE;
  m_text = std::move(text);
  return TRUE;
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// Out-of-range arguments are clamped to the text, as the class library does.
CString CString::Mid(int first, int count) const {
  const int start = std::clamp(first, 0, GetLength());
  const int length = std::clamp(count, 0, GetLength() - start);
  return CString(m_text.substr(std::size_t(start), std::size_t(length)));
}
