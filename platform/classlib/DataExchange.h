// Dialog data exchange: binds controls to members in both directions. The first failure is
// recorded (with its control), its message shown, and every later exchange of the pass skipped.
#pragma once

#include <optional>
#include <string_view>

#include "platform/classlib/CString.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;

  BOOL Failed() const { return m_bFailed; }
  int FailedControlID() const { return m_nFailedID; }
  // Records a failure at control nIDC, showing `message` through the message provider.
  void Fail(int nIDC, const char* message);
  // The control's window; nullptr (after a recorded failure) when the dialog lacks it.
  HWND PrepareCtrl(int nIDC);

 private:
  BOOL m_bFailed = FALSE;
  int m_nFailedID = 0;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A signed integer; text that does not parse fails with "Please enter an integer.".
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// The integer DDX_Text takes from a control's text, as "%d" reads it: blanks, an optional sign,
// decimal digits, blanks, in range; nothing for any other text.
std::optional<int> DDX_IntegerOf(std::string_view text);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
