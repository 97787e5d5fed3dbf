// CDialog: a dialog made from its template, found through the resource chain.
#include "platform/classlib/CDialog.h"

#include "platform/classlib/Resources.h"
#include "platform/classlib/Window.h"

// Turns a template number into a live window: Create builds the window with this object attached,
// then sends WM_INITDIALOG, which WindowProc routes to OnInitDialog so the controls are filled
// before a default focus is chosen. Destroying the object destroys its window.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() { DestroyWindow(); }

BOOL CDialog::Create(CWnd* pParentWnd) {
  if (IsWindow(m_hWnd)) return FALSE;
  const DialogTemplate* dialogTemplate = AfxFindDialogTemplate(int(m_nIDTemplate));
  if (dialogTemplate == nullptr) return FALSE;
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  CreateWindowFromTemplate(*dialogTemplate, this, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
  // A zero answer means OnInitDialog has settled the focus itself, so the default choice below is
  // skipped; the dialog exists either way, hence TRUE.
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

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}
