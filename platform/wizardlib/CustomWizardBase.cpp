// CustomWizardBase: the defaults of the host's custom wizard.
#include "platform/wizardlib/CustomWizardBase.h"

#include "platform/wizardlib/WizardHost.h"

// A module's wizard goes away when the module unloads; the host must not keep it.
CustomWizardBase::~CustomWizardBase() {
  if (GetRegisteredWizard() == this) UnregisterWizard();
}

void CustomWizardBase::FilterPlatforms(CStringList&) {}

WizardStepDialog* CustomWizardBase::Next(WizardStepDialog*) { return nullptr; }

WizardStepDialog* CustomWizardBase::Back(WizardStepDialog*) { return nullptr; }

void CustomWizardBase::InitializeRun() { m_TemplateDict.RemoveAll(); }

void CustomWizardBase::ExitRun() {}
