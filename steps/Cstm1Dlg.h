// Step 1: the kind of mail and the kind of project.
#pragma once

#include "platform/wizardlib/WizardStepDialog.h"

class Cstm1Dlg : public WizardStepDialog {
 public:
  Cstm1Dlg();
  ~Cstm1Dlg() override;

  // Writes the project-kind key, the texts of the generated program and ClassName.
  BOOL Dismiss() override;

  // Mail kind, read by the step chooser; exactly one is set.
  BOOL m_bPersonToPerson;
  BOOL m_bTechSupport;
  // Project kind; exactly one is set.
  BOOL m_bApplet;
  BOOL m_bMain;
  BOOL m_bAppletBased;
  BOOL m_bComponent;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnTechSupport();
  void OnPersonToPerson();
  void OnApplication();
  void OnApplet();
  void OnApplicationModule();
  void OnAppletModule();

  DECLARE_MESSAGE_MAP()
};
