// Step 3: the title of the generated dialog and the retry interval of its sender.
#include "steps/Cstm3Dlg.h"

#include <string>

#include "platform/classlib/CWinApp.h"
#include "platform/classlib/DataExchange.h"
#include "resources/DictionaryKeys.h"
#include "resources/RetryMinutes.h"
#include "resources/resource.h"
#include "wizard/TableText.h"
#include "wizard/TidewellAw.h"

namespace {

// Why step 3 cannot take the typed minutes; empty when it can.
std::string RetryMinutesRefusal(const RetryMinutes& minutes) {
  switch (minutes.fault) {
    case RetryMinutes::Fault::None:
      return {};
    case RetryMinutes::Fault::LeadingZero:
      return "Please enter the retry interval without a leading zero: " + minutes.digits + ".";
    case RetryMinutes::Fault::NotWhole:
    case RetryMinutes::Fault::TooMany:
      break;
  }
  return "Please enter the retry interval as a whole number of minutes from 0 to " + std::string(kMaxRetryMinutes) +
         ".";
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
  const RetryMinutes minutes = ReadRetryMinutes(m_strRetryMinutes.view());
  if (m_bRetry) {
    if (const std::string refusal = RetryMinutesRefusal(minutes); !refusal.empty()) {
      AfxMessageBox(refusal.c_str(), MB_OK | MB_ICONEXCLAMATION);
      if (CWnd* field = GetDlgItem(IDC_S3_RETRY_MINUTES)) AfxFocusFailedControl(*field);
      return FALSE;
    }
  }

  CMapStringToString& dict = Tidewellaw.m_TemplateDict;
  if (m_bNoRetry) dict.RemoveKey(Keys::Retry);
  if (m_bRetry) dict[Keys::Retry] = minutes.digits.c_str();
  dict[Keys::Title] = m_strTitle;
  return TRUE;
}
