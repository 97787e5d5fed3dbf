// The host's custom wizard: the object an extension registers and the host drives through a run.
#pragma once

#include "platform/classlib/CMapStringToString.h"
#include "platform/classlib/CStringList.h"
#include "platform/wizardlib/WizardStepDialog.h"

class CustomWizardBase : public CObject {
 public:
  CustomWizardBase() = default;
  ~CustomWizardBase() override;
  CustomWizardBase(const CustomWizardBase&) = delete;
  CustomWizardBase& operator=(const CustomWizardBase&) = delete;

  // Narrows the host's list of platform names in place. The base leaves it alone.
  virtual void FilterPlatforms(CStringList& platforms);
  // The step to show after / before `step` (nullptr at the start). The base has no steps.
  virtual WizardStepDialog* Next(WizardStepDialog* step);
  virtual WizardStepDialog* Back(WizardStepDialog* step);
  // Start and end of a run. The base empties the dictionary at the start.
  virtual void InitializeRun();
  virtual void ExitRun();

  CMapStringToString m_TemplateDict{10};
};
