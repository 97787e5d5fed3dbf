// WizardStepDialog: the host's step dialog.
#include "platform/wizardlib/WizardStepDialog.h"

// Template number and parent go straight to CDialog; a derived step overrides Dismiss to object.
WizardStepDialog::WizardStepDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

WizardStepDialog::~WizardStepDialog() = default;

BOOL WizardStepDialog::Dismiss() { return TRUE; }
