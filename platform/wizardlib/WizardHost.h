// What an extension tells the host's wizard library, and what the host reads back.
#pragma once

#include "platform/wizardlib/CustomWizardBase.h"

// Called by the extension: the wizard the host drives, and how many steps a run has.
void RegisterWizard(CustomWizardBase* wizard);
int SetStepCount(int count);

// Read by the host.
CustomWizardBase* GetRegisteredWizard();
int GetStepCount();
// Forgets the registered wizard (the host calls this before it unloads the module).
void UnregisterWizard();
