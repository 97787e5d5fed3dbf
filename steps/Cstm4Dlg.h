// Step 4: the classes to be generated and the file that holds each.
#pragma once

#include "platform/wizardlib/WizardStepDialog.h"

class Cstm4Dlg : public WizardStepDialog {
 public:
  Cstm4Dlg();
  ~Cstm4Dlg() override;

  // Saves the shown file name; writes nothing into the dictionary.
  BOOL Dismiss() override;

  // The file name shown in the read-only edit.
  CString m_strFileName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnSelchangeClasses();

  DECLARE_MESSAGE_MAP()
};
