// The host's step dialog: a dialog built with its template's number that the host shows as one
// page of its wizard frame.
#pragma once

#include "platform/classlib/CDialog.h"

class WizardStepDialog : public CDialog {
 public:
  explicit WizardStepDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~WizardStepDialog() override;

  // Called when the user leaves the step forward: true lets the user go on, false keeps the
  // user on the step. The base lets every step go.
  virtual BOOL Dismiss();
};
