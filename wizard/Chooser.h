// Decides which step follows which, and owns the five step objects of a run.
#pragma once

#include "platform/wizardlib/WizardStepDialog.h"

class Cstm1Dlg;
class Cstm21Dlg;
class Cstm22Dlg;
class Cstm3Dlg;
class Cstm4Dlg;

class Chooser {
 public:
  Chooser();
  ~Chooser();
  Chooser(const Chooser&) = delete;
  Chooser& operator=(const Chooser&) = delete;

  // The step to show after `pStep` (nullptr before the first step).
  WizardStepDialog* Next(WizardStepDialog* pStep);
  // The step to show before `pStep`; nullptr when going back past step 1.
  WizardStepDialog* Back(WizardStepDialog* pStep);

  int m_nCurrent;  // 0 before the first step, 1 to 4 the step positions
  BOOL m_bStepFourSeen;
  WizardStepDialog* m_pSteps[5];  // by position; 2 refers to one of the two variants below
  Cstm22Dlg* m_pPersonStep;
  Cstm21Dlg* m_pSupportStep;

 private:
  Cstm1Dlg* StepOne() const;
  Cstm4Dlg* StepFour() const;
  // Deletes the five step objects; bCheck asserts that the steps at 1, 3 and 4 exist.
  void DestroySteps(BOOL bCheck);
  // Brings step 4's class list up to the project kind step 1 wrote last.
  void AdjustStepFourList() const;
};
