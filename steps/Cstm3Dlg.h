// Step 3: the title of the generated dialog and the retry interval of its sender.
#pragma once

#include "platform/wizardlib/WizardStepDialog.h"

class Cstm3Dlg : public WizardStepDialog {
 public:
  Cstm3Dlg();
  ~Cstm3Dlg() override;

  // Writes Title, and sets Retry to the minutes or removes it.
  BOOL Dismiss() override;

  CString m_strTitle;
  CString m_strRetryMinutes;
  // Kept by the radio buttons' click handlers; exactly one is set.
  BOOL m_bNoRetry;
  BOOL m_bRetry;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

  void OnNoRetry();
  void OnRetry();

  DECLARE_MESSAGE_MAP()
};
