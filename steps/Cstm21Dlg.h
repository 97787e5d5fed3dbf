// Step 2 for support mail: the full field table, the product field and the custom fields.
#pragma once

#include "platform/classlib/CMapStringToString.h"
#include "platform/wizardlib/WizardStepDialog.h"

class Cstm21Dlg : public WizardStepDialog {
 public:
  Cstm21Dlg();
  ~Cstm21Dlg() override;

  // Sets or removes the keys of the seven standard rows and rebuilds the custom-field groups.
  BOOL Dismiss() override;

  // In the order of the controls they are bound to.
  BOOL m_bUserNameInclude;
  BOOL m_bMailToInclude;
  BOOL m_bHostInclude;
  BOOL m_bOsInclude;
  BOOL m_bProductInclude;
  BOOL m_bVersionInclude;
  CString m_strHostValue;
  BOOL m_bHostReadOnly;
  BOOL m_bMailToVisible;
  CString m_strProductValue;
  CString m_strMailToValue;
  BOOL m_bProductReadOnly;
  BOOL m_bMailToReadOnly;
  BOOL m_bUserNameReadOnly;
  BOOL m_bHostVisible;
  BOOL m_bOsVisible;
  BOOL m_bProductVisible;
  BOOL m_bUserNameVisible;
  BOOL m_bVersionVisible;
  CString m_strUserNameValue;
  CString m_strVersionValue;
  BOOL m_bMailFromReadOnly;
  BOOL m_bMailFromInclude;
  CString m_strMailFromValue;
  BOOL m_bMailFromVisible;
  BOOL m_bSubjectVisible;
  BOOL m_bSubjectReadOnly;
  CString m_strSubjectValue;
  BOOL m_bSubjectInclude;
  int m_nCustomFields;
  BOOL m_bVersionReadOnly;
  BOOL m_bOsReadOnly;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

  DECLARE_MESSAGE_MAP()

 private:
  void WriteCustomFieldGroups(CMapStringToString& dict) const;
};
