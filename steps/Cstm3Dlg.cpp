// Step 3: the title of the generated dialog and the retry interval of its sender.
#include "steps/Cstm3Dlg.h"

#include <string>

#include "platform/classlib/CWinApp.h"
#include "platform/classlib/DataExchange.h"
#include "resources/DictionaryKeys.h"
#include "resources/resource.h"
#include "wizard/TableText.h"
#include "wizard/TidewellAw.h"

namespace {

// The generated source takes the minutes as an int literal (the sender sleeps in long
// milliseconds), so the largest int is the most it can take.
constexpr long long kMaxRetryMinutes = 2147483647;

// A whole number as the generated source can take it as an int literal: digits only, no leading
// zero (which would make it octal), and small enough.
bool IsRetryMinutes(const CString& text) {
  const std::string& digits = text.str();
  if (digits.empty() || digits.size() > 10) return false;
  if (digits.size() > 1 && digits[0] == '0') return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return std::stoll(digits) <= kMaxRetryMinutes;
}

}  // namespace

Cstm3Dlg::Cstm3Dlg()
    : WizardStepDialog(IDD_STEP3),
      m_strTitle(LoadTableText(IDS_DEFAULT_TITLE)),
      m_strRetryMinutes(LoadTableText(IDS_DEFAULT_RETRY)),
      m_bNoRetry(TRUE),
      m_bRetry(FALSE) {}

Cstm3Dlg::~Cstm3Dlg() = default;

void Cstm3Dlg::DoDataExchange(CDataExchange* pDX) {
  WizardStepDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_S3_TITLE, m_strTitle);
  DDX_Text(pDX, IDC_S3_RETRY_MINUTES, m_strRetryMinutes);
}

BEGIN_MESSAGE_MAP(Cstm3Dlg, WizardStepDialog)
ON_BN_CLICKED(IDC_S3_NO_RETRY, Cstm3Dlg::OnNoRetry)
ON_BN_CLICKED(IDC_S3_RETRY, Cstm3Dlg::OnRetry)
ON_WM_CTLCOLOR(Cstm3Dlg::OnCtlColor)
END_MESSAGE_MAP()

BOOL Cstm3Dlg::OnInitDialog() {
  SendDlgItemMessage(IDC_S3_NO_RETRY, BM_SETCHECK, BST_CHECKED);
  SendDlgItemMessage(IDC_S3_RETRY, BM_SETCHECK, BST_UNCHECKED);
  return WizardStepDialog::OnInitDialog();
}

HBRUSH Cstm3Dlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  return WizardStepDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void Cstm3Dlg::OnNoRetry() {
  m_bNoRetry = TRUE;
  m_bRetry = FALSE;
}

void Cstm3Dlg::OnRetry() {
  m_bNoRetry = FALSE;
  m_bRetry = TRUE;
}

BOOL Cstm3Dlg::Dismiss() {
  if (!UpdateData(TRUE)) return FALSE;
  if (!m_bNoRetry && !m_bRetry) return FALSE;

  // The generated sender takes the minutes as an int literal: refuse what it cannot take.
  // With "None" chosen the minutes are not used, so they are not checked.
  if (m_bRetry && !IsRetryMinutes(m_strRetryMinutes)) {
    const std::string message = "Please enter the retry interval as a whole number of minutes from 0 to " +
                                std::to_string(kMaxRetryMinutes) + ".";
    AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* minutes = GetDlgItem(IDC_S3_RETRY_MINUTES)) minutes->SetFocus();
    return FALSE;
  }

  CMapStringToString& dict = Tidewellaw.m_TemplateDict;
  if (m_bNoRetry) dict.RemoveKey(Keys::Retry);
  if (m_bRetry) dict[Keys::Retry] = m_strRetryMinutes;
  dict[Keys::Title] = m_strTitle;
  return TRUE;
}
