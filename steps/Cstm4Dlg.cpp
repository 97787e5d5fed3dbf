// Step 4: the classes to be generated and the file that holds each.
#include "steps/Cstm4Dlg.h"

#include "platform/classlib/DataExchange.h"
#include "resources/DictionaryKeys.h"
#include "resources/resource.h"
#include "wizard/Debug.h"
#include "wizard/TableText.h"
#include "wizard/TidewellAw.h"

// Lists class names in a list box and shows the file name of the selected one. OnInitDialog builds
// the list once from the shared dictionary, and OnSelchangeClasses then rebuilds m_strFileName
// from the list at each selection. The file name lives in that member and reaches the edit through
// DoDataExchange.
Cstm4Dlg::Cstm4Dlg() : WizardStepDialog(IDD_STEP4) {}

Cstm4Dlg::~Cstm4Dlg() = default;

void Cstm4Dlg::DoDataExchange(CDataExchange* pDX) {
  WizardStepDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_S4_FILE_NAME, m_strFileName);
}

BEGIN_MESSAGE_MAP(Cstm4Dlg, WizardStepDialog)
ON_LBN_SELCHANGE(IDC_S4_CLASSES, Cstm4Dlg::OnSelchangeClasses)
END_MESSAGE_MAP()

BOOL Cstm4Dlg::OnInitDialog() {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_S4_CLASSES));
  TIDEWELL_ASSERT(list != nullptr);
  // Without its list the page shows only the empty file name.
  if (list == nullptr) return WizardStepDialog::OnInitDialog();

  CMapStringToString& dict = Tidewellaw.m_TemplateDict;
  CString value;
  const CString root = dict[Keys::Root];
  list->ResetContent();
  list->InsertString(-1, LoadTableText(IDS_DIALOGBASE));
  list->InsertString(-1, LoadTableText(IDS_SMTPMAIL));
  list->InsertString(-1, root);
  // Lookup only tests for the key, where the subscript would add it. Applet gives five items, Main
  // alone four, neither three.
  const BOOL applet = dict.Lookup(Keys::Applet, value);
  if (applet) list->InsertString(-1, root + LoadTableText(IDS_DIALOG_SUFFIX));
  if (applet || dict.Lookup(Keys::Main, value)) list->InsertString(-1, LoadTableText(IDS_FRAMETEST));

  list->SetCurSel(0);
  list->GetText(0, m_strFileName);
  m_strFileName += LoadTableText(IDS_JAVA_EXTENSION);
  // The file name is set before this call because MFC's base initialisation copies members into
  // the controls.
  return WizardStepDialog::OnInitDialog();
}

void Cstm4Dlg::OnSelchangeClasses() {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_S4_CLASSES));
  TIDEWELL_ASSERT(list != nullptr);
  if (list == nullptr) return;

  list->GetText(list->GetCurSel(), m_strFileName);
  // The test frame and the applet's dialog class live in the main class's file.
  const CString root = Tidewellaw.m_TemplateDict[Keys::Root];
  // Compared by text because positions shift: the test frame is item 3 without the applet's dialog
  // and item 4 with it.
  if (m_strFileName == LoadTableText(IDS_FRAMETEST) || m_strFileName == root + LoadTableText(IDS_DIALOG_SUFFIX)) {
    m_strFileName = root;
  }
  m_strFileName += LoadTableText(IDS_JAVA_EXTENSION);

  UpdateData(FALSE);
  if (CWnd* fileName = GetDlgItem(IDC_S4_FILE_NAME)) fileName->UpdateWindow();
}

BOOL Cstm4Dlg::Dismiss() { return UpdateData(TRUE); }
