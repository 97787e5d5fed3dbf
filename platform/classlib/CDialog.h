// Class-library dialogs, created from their dialog template through the resource chain.
#pragma once

#include "platform/classlib/CWnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  UINT GetTemplateID() const { return m_nIDTemplate; }

  // Creates the dialog's window (modeless) from its template and sends WM_INITDIALOG, which
  // runs OnInitDialog. False when the template is not found or the window exists already.
  BOOL Create(CWnd* pParentWnd = nullptr);
  BOOL DestroyWindow();

  // Fills the controls from the members (UpdateData(FALSE)); true sets the default focus.
  virtual BOOL OnInitDialog();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
};
