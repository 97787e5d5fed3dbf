// The custom wizard the host drives through a run.
#pragma once

#include "platform/wizardlib/CustomWizardBase.h"

class Chooser;

class TidewellAw : public CustomWizardBase {
 public:
  TidewellAw();
  ~TidewellAw() override;

  Chooser* m_pChooser = nullptr;
};

// The one wizard object, registered with the host when the module is loaded.
extern TidewellAw Tidewellaw;
