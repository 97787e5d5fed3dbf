// CDialog: a dialog made from its template, found through the resource chain.
#include "platform/classlib/CDialog.h"

#include "platform/classlib/Resources.h"
#include "platform/classlib/Window.h"

BOOL CDialog::Create(CWnd* pParentWnd) {
  if (IsWindow(m_hWnd)) return FALSE;
  const DialogTemplate* dialogTemplate = AfxFindDialogTemplate(int(m_nIDTemplate));
  if (dialogTemplate == nullptr) return FALSE;
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  CreateWindowFromTemplate(*dialogTemplate, this, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
  if (!SendMessage(WM_INITDIALOG)) return TRUE;
  // The default focus: the first enabled control with a tab stop.
  for (const auto& control : m_hWnd->children) {
    if (control->IsTabStop() && control->IsEnabled()) {
      ::SetFocus(control.get());
      break;
    }
  }
  return TRUE;
}

BOOL CDialog::DestroyWindow() {
  if (!IsWindow(m_hWnd)) return FALSE;
  DestroyWindowTree(m_hWnd);
  return TRUE;
}
