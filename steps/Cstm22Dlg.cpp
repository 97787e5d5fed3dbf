// Step 2 for person-to-person mail: the five standard fields, always included.
#include "steps/Cstm22Dlg.h"

#include "platform/classlib/DataExchange.h"
#include "resources/DictionaryKeys.h"
#include "resources/resource.h"
#include "steps/FieldEntries.h"
#include "wizard/TidewellAw.h"

// Gathers the values and flags of five mail fields and writes them to the same dictionary keys as
// the support page. Values start empty and boxes unchecked, DoDataExchange moves them to and from
// the controls, and Dismiss stores them. Because the dictionary is shared, Dismiss also clears
// rows and groups that only the support page offers, so a user who went back and changed the mail
// kind doesn't carry them along.
Cstm22Dlg::Cstm22Dlg()
    : WizardStepDialog(IDD_STEP2_PERSON),
      m_bHostReadOnly(FALSE),
      m_bSubjectReadOnly(FALSE),
      m_bMailToReadOnly(FALSE),
      m_bMailFromReadOnly(FALSE),
      m_bUserNameReadOnly(FALSE),
      m_bHostVisible(FALSE),
      m_bSubjectVisible(FALSE),
      m_bMailToVisible(FALSE),
      m_bMailFromVisible(FALSE),
      m_bUserNameVisible(FALSE) {}

Cstm22Dlg::~Cstm22Dlg() = default;

// Dismiss sees only what is listed here, so a new control needs a line here as well as a member.
void Cstm22Dlg::DoDataExchange(CDataExchange* pDX) {
  WizardStepDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_P2P_HOST_VALUE, m_strHostValue);
  DDX_Text(pDX, IDC_P2P_SUBJECT_VALUE, m_strSubjectValue);
  DDX_Text(pDX, IDC_P2P_MAILTO_VALUE, m_strMailToValue);
  DDX_Text(pDX, IDC_P2P_MAILFROM_VALUE, m_strMailFromValue);
  DDX_Text(pDX, IDC_P2P_USERNAME_VALUE, m_strUserNameValue);
  DDX_Check(pDX, IDC_P2P_HOST_READONLY, m_bHostReadOnly);
  DDX_Check(pDX, IDC_P2P_SUBJECT_READONLY, m_bSubjectReadOnly);
  DDX_Check(pDX, IDC_P2P_MAILTO_READONLY, m_bMailToReadOnly);
  DDX_Check(pDX, IDC_P2P_MAILFROM_READONLY, m_bMailFromReadOnly);
  DDX_Check(pDX, IDC_P2P_USERNAME_READONLY, m_bUserNameReadOnly);
  DDX_Check(pDX, IDC_P2P_HOST_VISIBLE, m_bHostVisible);
  DDX_Check(pDX, IDC_P2P_SUBJECT_VISIBLE, m_bSubjectVisible);
  DDX_Check(pDX, IDC_P2P_MAILTO_VISIBLE, m_bMailToVisible);
  DDX_Check(pDX, IDC_P2P_MAILFROM_VISIBLE, m_bMailFromVisible);
  DDX_Check(pDX, IDC_P2P_USERNAME_VISIBLE, m_bUserNameVisible);
}

BEGIN_MESSAGE_MAP(Cstm22Dlg, WizardStepDialog)
ON_WM_CTLCOLOR(Cstm22Dlg::OnCtlColor)
END_MESSAGE_MAP()

HBRUSH Cstm22Dlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  return WizardStepDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL Cstm22Dlg::Dismiss() {
  // On failure the user stays on the page and no key has changed.
  if (!UpdateData(TRUE)) return FALSE;

  // The generated dialog must be what this page shows: an unchecked box or an empty edit
  // removes its key, as in the support variant.
  CMapStringToString& dict = Tidewellaw.m_TemplateDict;
  // The page has no Include boxes, so TRUE is fixed for all five rows. An untouched page therefore
  // includes each field with its visible and read-only flags off.
  WriteFieldRow(dict, FieldRows::UserName, TRUE, m_bUserNameVisible, m_bUserNameReadOnly, m_strUserNameValue);
  WriteFieldRow(dict, FieldRows::MailFrom, TRUE, m_bMailFromVisible, m_bMailFromReadOnly, m_strMailFromValue);
  WriteFieldRow(dict, FieldRows::MailTo, TRUE, m_bMailToVisible, m_bMailToReadOnly, m_strMailToValue);
  WriteFieldRow(dict, FieldRows::Subject, TRUE, m_bSubjectVisible, m_bSubjectReadOnly, m_strSubjectValue);
  WriteFieldRow(dict, FieldRows::Host, TRUE, m_bHostVisible, m_bHostReadOnly, m_strHostValue);

  // This page has no version, OS or custom fields: drop what the support variant wrote.
  WriteFieldRow(dict, FieldRows::Version, FALSE, FALSE, FALSE, CString());
  // The include argument is FALSE here, which makes the remaining arguments mere placeholders.
  WriteFieldRow(dict, FieldRows::Os, FALSE, FALSE, FALSE, CString());
  // Unlike in the support page, no groups are written afterwards.
  RemoveCustomFieldGroups(dict);
  return TRUE;
}
