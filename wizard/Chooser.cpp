// Decides which step follows which, and owns the five step objects of a run.
#include "wizard/Chooser.h"

#include "resources/DictionaryKeys.h"
#include "resources/resource.h"
#include "steps/Cstm1Dlg.h"
#include "steps/Cstm21Dlg.h"
#include "steps/Cstm22Dlg.h"
#include "steps/Cstm3Dlg.h"
#include "steps/Cstm4Dlg.h"
#include "wizard/Debug.h"
#include "wizard/TableText.h"
#include "wizard/TidewellAw.h"

namespace {

constexpr int kLastPosition = 4;
// Step 4 lists the base, the sender and the main class first; only the items after them change.
constexpr int kFirstVariableItem = 3;

// The index of the first item after the fixed ones whose text is exactly `name`, or LB_ERR.
// The search is exact: a project named like a listed class must not lose its own item.
int FindVariableItem(const CListBox& list, const CString& name) {
  CString text;
  for (int index = kFirstVariableItem; index < list.GetCount(); ++index) {
    if (list.GetText(index, text) != LB_ERR && text == name) return index;
  }
  return int(LB_ERR);
}

// Makes `name` one of the items after the fixed ones when `wanted`, and removes it otherwise.
void KeepListItem(CListBox& list, const CString& name, bool wanted) {
  const int found = FindVariableItem(list, name);
  if (wanted) {
    if (found == LB_ERR) list.InsertString(-1, name);
    return;
  }
  if (found != LB_ERR) list.DeleteString(found);
}

}  // namespace

Chooser::Chooser() : m_nCurrent(0), m_bStepFourSeen(FALSE), m_pSteps{}, m_pPersonStep(nullptr), m_pSupportStep(nullptr) {
  try {
    m_pSteps[1] = new Cstm1Dlg;
    m_pSupportStep = new Cstm21Dlg;
    m_pPersonStep = new Cstm22Dlg;
    m_pSteps[2] = m_pSupportStep;
    m_pSteps[3] = new Cstm3Dlg;
    m_pSteps[4] = new Cstm4Dlg;
  } catch (...) {
    // A failed allocation leaves no step behind; the steps not yet made are nullptr.
    DestroySteps(FALSE);
    throw;
  }
}

Chooser::~Chooser() { DestroySteps(TRUE); }

void Chooser::DestroySteps(BOOL bCheck) {
  // Position 2 only refers to one of the variants, which are deleted below.
  for (int position : {1, 3, 4}) {
    if (bCheck) TIDEWELL_ASSERT(m_pSteps[position] != nullptr);
    delete m_pSteps[position];
  }
  delete m_pSupportStep;
  delete m_pPersonStep;
}

Cstm1Dlg* Chooser::StepOne() const { return static_cast<Cstm1Dlg*>(m_pSteps[1]); }

Cstm4Dlg* Chooser::StepFour() const { return static_cast<Cstm4Dlg*>(m_pSteps[kLastPosition]); }

WizardStepDialog* Chooser::Next(WizardStepDialog* pStep) {
  TIDEWELL_ASSERT(m_nCurrent >= 0 && m_nCurrent < kLastPosition);
  TIDEWELL_ASSERT(pStep == m_pSteps[m_nCurrent]);
  // Past the last step there is nowhere to go: stay on the shown step.
  if (m_nCurrent >= kLastPosition) return m_pSteps[m_nCurrent];

  if (m_bStepFourSeen && m_nCurrent == 3) AdjustStepFourList();
  if (m_nCurrent == 3) m_bStepFourSeen = TRUE;
  if (m_nCurrent == 1) {
    // Both are tested; the later test wins.
    if (StepOne()->m_bTechSupport) m_pSteps[2] = m_pSupportStep;
    if (StepOne()->m_bPersonToPerson) m_pSteps[2] = m_pPersonStep;
  }
  ++m_nCurrent;
  return m_pSteps[m_nCurrent];
}

WizardStepDialog* Chooser::Back(WizardStepDialog* pStep) {
  TIDEWELL_ASSERT(m_nCurrent >= 1 && m_nCurrent <= kLastPosition);
  TIDEWELL_ASSERT(pStep == m_pSteps[m_nCurrent]);
  // Before the first step there is nothing to go back to: no step, as at position 0.
  if (m_nCurrent < 1) return m_pSteps[m_nCurrent];

  --m_nCurrent;
  return m_pSteps[m_nCurrent];
}

void Chooser::AdjustStepFourList() const {
  // The list exists once step 4's window does; without a window there is nothing to adjust.
  if (StepFour()->GetSafeHwnd() == nullptr) return;
  auto* list = static_cast<CListBox*>(StepFour()->GetDlgItem(IDC_S4_CLASSES));
  if (list == nullptr) return;

  CMapStringToString& dict = Tidewellaw.m_TemplateDict;
  CString value;
  const BOOL applet = dict.Lookup(Keys::Applet, value);
  const BOOL main = dict.Lookup(Keys::Main, value);
  // Reading Root through the subscript adds it, empty, when absent.
  const CString root = dict[Keys::Root];
  KeepListItem(*list, root + LoadTableText(IDS_DIALOG_SUFFIX), applet);
  KeepListItem(*list, LoadTableText(IDS_FRAMETEST), applet || main);
}
