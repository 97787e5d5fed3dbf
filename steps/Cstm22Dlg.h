// Step 2 for person-to-person mail: the five standard fields, always included.
#pragma once

#include "platform/wizardlib/WizardStepDialog.h"

class Cstm22Dlg : public WizardStepDialog {
 public:
  Cstm22Dlg();
  ~Cstm22Dlg() override;

  // Sets the keys of the five rows as this page shows them and removes the support-only keys.
  BOOL Dismiss() override;

  CString m_strHostValue;
  CString m_strSubjectValue;
  CString m_strMailToValue;
  CString m_strMailFromValue;
  CString m_strUserNameValue;
  BOOL m_bHostReadOnly;
  BOOL m_bSubjectReadOnly;
  BOOL m_bMailToReadOnly;
  BOOL m_bMailFromReadOnly;
  BOOL m_bUserNameReadOnly;
  BOOL m_bHostVisible;
  BOOL m_bSubjectVisible;
  BOOL m_bMailToVisible;
  BOOL m_bMailFromVisible;
  BOOL m_bUserNameVisible;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

  DECLARE_MESSAGE_MAP()
};
