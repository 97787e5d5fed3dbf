// Step 2 for support mail: the full field table, the product field and the custom fields.
#include "steps/Cstm21Dlg.h"

#include "platform/classlib/CWinApp.h"
#include "platform/classlib/DataExchange.h"
#include "resources/DictionaryKeys.h"
#include "resources/resource.h"
#include "steps/FieldEntries.h"
#include "wizard/TableText.h"
#include "wizard/TidewellAw.h"

namespace {

// Turns one page of controls into dictionary keys in three stages. DoDataExchange moves values
// between the controls and the members, Dismiss checks the custom-field count and writes the
// standard rows, and WriteCustomFieldGroups numbers the product field and the custom fields as one
// series. The dictionary is the one step 1 also writes to, and it changes only after the exchange
// and the count check have both passed. The 9 in this message is plain text, so it has to be
// changed together with kMaxCustomFieldGroups.
constexpr char kTooManyFields[] =
    "Too many custom fields: at most 9 fields fit, the Product field included. "
    "Please enter a smaller number of custom fields.";

}  // namespace

// Strings missing from this list (host, product, user name, version and sender values) start
// empty. The visible flags start TRUE even for rows that start excluded, so ticking Include for
// OS, product or version gives a visible field straight away.
Cstm21Dlg::Cstm21Dlg()
    : WizardStepDialog(IDD_STEP2_SUPPORT),
      m_bUserNameInclude(TRUE),
      m_bMailToInclude(TRUE),
      m_bHostInclude(TRUE),
      m_bOsInclude(FALSE),
      m_bProductInclude(FALSE),
      m_bVersionInclude(FALSE),
      m_bHostReadOnly(FALSE),
      m_bMailToVisible(TRUE),
      m_strMailToValue(LoadTableText(IDS_DEFAULT_RECIPIENT)),
      m_bProductReadOnly(FALSE),
      m_bMailToReadOnly(FALSE),
      m_bUserNameReadOnly(FALSE),
      m_bHostVisible(TRUE),
      m_bOsVisible(TRUE),
      m_bProductVisible(TRUE),
      m_bUserNameVisible(TRUE),
      m_bVersionVisible(TRUE),
      m_bMailFromReadOnly(FALSE),
      m_bMailFromInclude(TRUE),
      m_bMailFromVisible(TRUE),
      m_bSubjectVisible(TRUE),
      m_bSubjectReadOnly(FALSE),
      m_strSubjectValue(LoadTableText(IDS_DEFAULT_SUBJECT)),
      m_bSubjectInclude(TRUE),
      m_nCustomFields(0),
      m_bVersionReadOnly(TRUE),
      m_bOsReadOnly(TRUE) {}

Cstm21Dlg::~Cstm21Dlg() = default;

// The same list serves both directions, and pDX carries which one is running. A control left out
// here would neither show its member nor update it.
void Cstm21Dlg::DoDataExchange(CDataExchange* pDX) {
  WizardStepDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_SUP_USERNAME_INCLUDE, m_bUserNameInclude);
  DDX_Check(pDX, IDC_SUP_MAILTO_INCLUDE, m_bMailToInclude);
  DDX_Check(pDX, IDC_SUP_HOST_INCLUDE, m_bHostInclude);
  DDX_Check(pDX, IDC_SUP_OS_INCLUDE, m_bOsInclude);
  DDX_Check(pDX, IDC_SUP_PRODUCT_INCLUDE, m_bProductInclude);
  DDX_Check(pDX, IDC_SUP_VERSION_INCLUDE, m_bVersionInclude);
  DDX_Text(pDX, IDC_SUP_HOST_VALUE, m_strHostValue);
  DDX_Check(pDX, IDC_SUP_HOST_READONLY, m_bHostReadOnly);
  DDX_Check(pDX, IDC_SUP_MAILTO_VISIBLE, m_bMailToVisible);
  DDX_Text(pDX, IDC_SUP_PRODUCT_VALUE, m_strProductValue);
  DDX_Text(pDX, IDC_SUP_MAILTO_VALUE, m_strMailToValue);
  DDX_Check(pDX, IDC_SUP_PRODUCT_READONLY, m_bProductReadOnly);
  DDX_Check(pDX, IDC_SUP_MAILTO_READONLY, m_bMailToReadOnly);
  DDX_Check(pDX, IDC_SUP_USERNAME_READONLY, m_bUserNameReadOnly);
  DDX_Check(pDX, IDC_SUP_HOST_VISIBLE, m_bHostVisible);
  DDX_Check(pDX, IDC_SUP_OS_VISIBLE, m_bOsVisible);
  DDX_Check(pDX, IDC_SUP_PRODUCT_VISIBLE, m_bProductVisible);
  DDX_Check(pDX, IDC_SUP_USERNAME_VISIBLE, m_bUserNameVisible);
  DDX_Check(pDX, IDC_SUP_VERSION_VISIBLE, m_bVersionVisible);
  DDX_Text(pDX, IDC_SUP_USERNAME_VALUE, m_strUserNameValue);
  DDX_Text(pDX, IDC_SUP_VERSION_VALUE, m_strVersionValue);
  DDX_Check(pDX, IDC_SUP_MAILFROM_READONLY, m_bMailFromReadOnly);
  DDX_Check(pDX, IDC_SUP_MAILFROM_INCLUDE, m_bMailFromInclude);
  DDX_Text(pDX, IDC_SUP_MAILFROM_VALUE, m_strMailFromValue);
  DDX_Check(pDX, IDC_SUP_MAILFROM_VISIBLE, m_bMailFromVisible);
  DDX_Check(pDX, IDC_SUP_SUBJECT_VISIBLE, m_bSubjectVisible);
  DDX_Check(pDX, IDC_SUP_SUBJECT_READONLY, m_bSubjectReadOnly);
  DDX_Text(pDX, IDC_SUP_SUBJECT_VALUE, m_strSubjectValue);
  DDX_Check(pDX, IDC_SUP_SUBJECT_INCLUDE, m_bSubjectInclude);
  // The count's upper limit is checked in Dismiss, not here, because it depends on the product
  // box.
  DDX_Text(pDX, IDC_SUP_CUSTOM_COUNT, m_nCustomFields);
  DDX_Check(pDX, IDC_SUP_VERSION_READONLY, m_bVersionReadOnly);
  DDX_Check(pDX, IDC_SUP_OS_READONLY, m_bOsReadOnly);
}

BEGIN_MESSAGE_MAP(Cstm21Dlg, WizardStepDialog)
ON_WM_CTLCOLOR(Cstm21Dlg::OnCtlColor)
END_MESSAGE_MAP()

HBRUSH Cstm21Dlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The page sets no colours of its own; the base's brush goes back unchanged.
  return WizardStepDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL Cstm21Dlg::Dismiss() {
  // Everything below reads the members, so they must first take the controls' current values. A
  // failed exchange keeps the user on the step with the dictionary untouched.
  if (!UpdateData(TRUE)) return FALSE;

  // Index and count are one character each: refuse a count that needs more than nine groups,
  // before any key changes. A negative count asks for no custom field.
  const int productGroups = m_bProductInclude ? 1 : 0;
  // With the product included the limit is 9 - 1 = 8, so 8 custom fields pass and 9 are refused;
  // without it 9 pass.
  if (m_nCustomFields > kMaxCustomFieldGroups - productGroups) {
    AfxMessageBox(kTooManyFields, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* count = GetDlgItem(IDC_SUP_CUSTOM_COUNT)) AfxFocusFailedControl(*count);
    return FALSE;
  }

  CMapStringToString& dict = Tidewellaw.m_TemplateDict;
  WriteFieldRow(dict, FieldRows::UserName, m_bUserNameInclude, m_bUserNameVisible, m_bUserNameReadOnly,
                m_strUserNameValue);
  WriteFieldRow(dict, FieldRows::MailFrom, m_bMailFromInclude, m_bMailFromVisible, m_bMailFromReadOnly,
                m_strMailFromValue);
  WriteFieldRow(dict, FieldRows::MailTo, m_bMailToInclude, m_bMailToVisible, m_bMailToReadOnly,
                m_strMailToValue);
  WriteFieldRow(dict, FieldRows::Host, m_bHostInclude, m_bHostVisible, m_bHostReadOnly, m_strHostValue);
  WriteFieldRow(dict, FieldRows::Subject, m_bSubjectInclude, m_bSubjectVisible, m_bSubjectReadOnly,
                m_strSubjectValue);
  // The version and OS fields are always read-only; their Read Only boxes only show that.
  WriteFieldRow(dict, FieldRows::Version, m_bVersionInclude, m_bVersionVisible, FALSE, m_strVersionValue);
  // The OS row has neither a read-only nor a value key, so FALSE and the empty string only fill
  // the parameters.
  WriteFieldRow(dict, FieldRows::Os, m_bOsInclude, m_bOsVisible, FALSE, CString());

  // The write below only adds or overwrites keys, so old groups must go first. Otherwise, coming
  // back and lowering the count from 3 to 1 would leave groups 1 and 2 behind.
  RemoveCustomFieldGroups(dict);
  WriteCustomFieldGroups(dict);
  return TRUE;
}

// Relies on the limit checked in Dismiss: indexes stay within 0 to 8 and the count within one
// digit. A total of 10 would make IndexText give ':' instead of a number.
void Cstm21Dlg::WriteCustomFieldGroups(CMapStringToString& dict) const {
  // Each flag key holds its own key text.
  auto setOwnKey = [&dict](const char* prefix, int index) {
    const CString key = IndexedKey(prefix, index);
    dict[key] = key;
  };

  int next = 0;
  if (m_bProductInclude) {
    setOwnKey(IndexedKeys::Field, next);
    dict[IndexedKey(IndexedKeys::FieldLabel, next)] = LoadTableText(IDS_PRODUCT_LABEL);
    // A cleared flag or an empty value writes no key at all, rather than a key with a false or
    // empty value.
    if (m_bProductVisible) setOwnKey(IndexedKeys::FieldVisible, next);
    if (m_bProductReadOnly) setOwnKey(IndexedKeys::FieldReadOnly, next);
    if (!m_strProductValue.IsEmpty()) dict[IndexedKey(IndexedKeys::FieldInitialValue, next)] = m_strProductValue;
    ++next;
    // Written after the increment, so it holds the number of groups, not the last index: the
    // product alone has index 0 and count "1".
    dict[Keys::NField] = IndexText(next);
  }

  // Numbering goes on from the product: with it and two custom fields, the groups are 0, 1 and 2.
  // A zero or negative count skips the loop.
  for (int field = 0; field < m_nCustomFields; ++field) {
    setOwnKey(IndexedKeys::Field, next);
    setOwnKey(IndexedKeys::FieldVisible, next);
    dict[IndexedKey(IndexedKeys::FieldLabel, next)] = LoadTableText(IDS_CUSTOM_LABEL);
    dict[IndexedKey(IndexedKeys::FieldInitialValue, next)] = LoadTableText(IDS_CUSTOM_VALUE);
    ++next;
    // Each pass overwrites the count, so the last one stands, "3" in that example. With no product
    // and no custom field, this method never sets it.
    dict[Keys::NField] = IndexText(next);
  }
}
