// The custom wizard the host drives through a run.
#pragma once

#include "platform/wizardlib/CustomWizardBase.h"

class Chooser;

class TidewellAw : public CustomWizardBase {
 public:
  TidewellAw();
  ~TidewellAw() override;

  // Keeps the platform names that begin with "J".
  void FilterPlatforms(CStringList& platforms) override;
  WizardStepDialog* Next(WizardStepDialog* pStep) override;
  WizardStepDialog* Back(WizardStepDialog* pStep) override;
  // Creates the chooser and its steps, announces four steps and writes the run's defaults.
  void InitializeRun() override;
  // Destroys the chooser and its steps; the dictionary keeps its entries.
  void ExitRun() override;

  Chooser* m_pChooser = nullptr;  // the open run's; nullptr outside a run
};

// The one wizard object, registered with the host when the module is loaded.
extern TidewellAw Tidewellaw;
