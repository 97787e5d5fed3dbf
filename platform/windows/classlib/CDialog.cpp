// CDialog on Windows: the system's dialog manager makes the dialog from its RT_DIALOG resource,
// found through the resource chain, and its dialog procedure passes the messages on to the
// object.
#include "platform/classlib/CDialog.h"

#include "platform/classlib/Resources.h"
#include "platform/windows/classlib/WindowMap.h"

namespace {
// The system's control-colour messages as the class library's WM_CTLCOLOR.
bool IsCtlColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

INT_PTR CALLBACK AfxDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    AfxAttachWindow(*dialog, hWnd);
    return dialog->WindowProc(WM_INITDIALOG, wParam, lParam);
  }
  CWnd* wnd = AfxAttachedWindow(hWnd);
  if (wnd == nullptr) return FALSE;
  if (message == WM_COMMAND) {
    // Handled when the message map has an entry; the rest go to the dialog manager.
    if (wnd->FindMessageEntry(WM_COMMAND, HIWORD(wParam), LOWORD(wParam)) == nullptr) return FALSE;
    wnd->WindowProc(message, wParam, lParam);
    return TRUE;
  }
  if (IsCtlColorMessage(message)) {
    const AfxCtlColorArgs args{nullptr, reinterpret_cast<HWND>(lParam), message - WM_CTLCOLORMSGBOX};
    return wnd->WindowProc(WM_CTLCOLOR, wParam, reinterpret_cast<LPARAM>(&args));
  }
  if (message == WM_NCDESTROY) AfxDetachWindow(hWnd);
  return FALSE;
}
}  // namespace

BOOL CDialog::Create(CWnd* pParentWnd) {
  if (m_hWnd != nullptr) return FALSE;
  const LPCSTR name = MAKEINTRESOURCEA(m_nIDTemplate);
  HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
  if (module == nullptr) return FALSE;
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  return ::CreateDialogParamA(module, name, parent, AfxDialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

BOOL CDialog::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  return ::DestroyWindow(m_hWnd);
}
