// Dialog data exchange: texts, integers and check states between controls and members.
#include "platform/classlib/DataExchange.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>

#include "platform/classlib/CWinApp.h"
#include "platform/classlib/CWnd.h"

namespace {
// Shown for blank text and for numbers outside the range of int too, since DDX_IntegerOf gives
// nothing for those as well.
constexpr const char* kNotAnInteger = "Please enter an integer.";
}  // namespace

std::optional<int> DDX_IntegerOf(std::string_view text) {
  const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // std::from_chars takes a leading '-' but no '+', so the plus is removed by hand. A digit must
  // follow it, or "+-5" would be read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not fit, so the end is compared as well: "12a"
  // stops after 12 and is refused. 2147483648 is refused through the error code, being one above
  // the largest 32-bit int.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace {

CString ControlText(const CWnd& control) {
  CString text;
  control.GetWindowText(text);
  return text;
}
}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

void CDataExchange::Fail(int nIDC, const char* message) {
  // The first failure wins: a pass shows at most one message, and UpdateData puts the focus on the
  // control recorded here.
  if (m_bFailed) return;
  m_bFailed = TRUE;
  m_nFailedID = nIDC;
  MessageBoxA(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
  if (control != nullptr) return control->m_hWnd;
  // The joined string is a temporary that lives until Fail returns, which covers the message box.
  Fail(nIDC, ("Control " + std::to_string(nIDC) + " is missing from the dialog.").c_str());
  return nullptr;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  if (pDX->Failed()) return;
  CWnd* control = CWnd::FromHandle(pDX->PrepareCtrl(nIDC));
  if (control == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = ControlText(*control);
    return;
  }
  control->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  if (pDX->Failed()) return;
  CWnd* control = CWnd::FromHandle(pDX->PrepareCtrl(nIDC));
  if (control == nullptr) return;
  if (!pDX->m_bSaveAndValidate) {
    const std::string text = std::to_string(value);
    control->SetWindowText(text.c_str());
    return;
  }
  // The view looks into a temporary CString that lasts to the end of this statement; the result is
  // a plain int, so nothing refers to the text afterwards.
  const std::optional<int> parsed = DDX_IntegerOf(ControlText(*control).view());
  if (!parsed) {
    // The member keeps its old value when the text is refused.
    pDX->Fail(nIDC, kNotAnInteger);
    return;
  }
  value = *parsed;
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  if (pDX->Failed()) return;
  CWnd* control = CWnd::FromHandle(pDX->PrepareCtrl(nIDC));
  if (control == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    // The raw check state is stored, so a three-state box can give 2 (BST_INDETERMINATE) and not
    // just 0 or 1.
    value = int(control->SendMessage(BM_GETCHECK));
    return;
  }
  control->SendMessage(BM_SETCHECK, WPARAM(value));
}
