// CWnd: what both back-ends share: texts through messages, data exchange, and dispatch through
// the message map.
#include "platform/classlib/CWnd.h"

#include "platform/classlib/DataExchange.h"

// Builds text access, data exchange and dispatch on GetDlgItem, FromHandle and SendMessage,
// without reading a window's fields here. UpdateData lets the DoDataExchange override record a
// failure in a CDataExchange, then passes the control at fault to AfxFocusFailedControl.
// WindowProc searches the message map first and falls back to the virtual OnCtlColor for colours.
CWnd* AfxWndFromHandle(HWND hWnd) { return CWnd::FromHandle(hWnd); }

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  CWnd* item = GetDlgItem(nID);
  return item ? item->SendMessage(message, wParam, lParam) : 0;
}

void CWnd::SetWindowText(const char* text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

void CWnd::GetWindowText(CString& text) const {
  std::string buffer(std::size_t(SendMessage(WM_GETTEXTLENGTH)) + 1, '\0');
  buffer.resize(std::size_t(SendMessage(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()))));
  text = CString(std::move(buffer));
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  if (!dx.Failed()) return TRUE;
  if (CWnd* failed = GetDlgItem(dx.FailedControlID())) AfxFocusFailedControl(*failed);
  return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    // A button click has code BN_CLICKED, which is 0, so a click on control 7 arrives with 7 in
    // wParam's low word.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
    return entry ? entry->pfn(*this, wParam, lParam) : 0;
  }
  if (message == WM_CTLCOLOR) {
    const AfxCtlColorArgs none{nullptr, nullptr, CTLCOLOR_DLG};
    const AfxCtlColorArgs& args = lParam ? *reinterpret_cast<const AfxCtlColorArgs*>(lParam) : none;
    // A map entry takes precedence over an OnCtlColor override, and it receives the address of
    // args, valid only during the call.
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_CTLCOLOR, 0, 0)) {
      return entry->pfn(*this, wParam, reinterpret_cast<LPARAM>(&args));
    }
    return reinterpret_cast<LRESULT>(OnCtlColor(args.pDC, FromHandle(args.hControl), args.nCtlColor));
  }
  return 0;
}

void CWnd::DoDataExchange(CDataExchange*) {}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return AfxDefaultCtlColorBrush(); }
