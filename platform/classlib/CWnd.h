// Class-library windows over the headless window model.
#pragma once

#include "platform/classlib/CObject.h"
#include "platform/classlib/CString.h"

class CDataExchange;
struct Window;

// A device context; the headless model draws nothing, so it carries nothing.
class CDC {};

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  static CWnd* FromHandle(HWND hWnd);

  // The child control with this id, or nullptr when there is no window or no such control.
  CWnd* GetDlgItem(int nID) const;
  int GetDlgCtrlID() const;
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  void SetWindowText(const char* text);
  void GetWindowText(CString& text) const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  void UpdateWindow();
  CWnd* SetFocus();

  // Moves data between the members and the controls: TRUE saves the controls into the
  // members (validating them), FALSE fills the controls. False when the exchange failed.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // Handles a message sent to this window's object: WM_COMMAND and WM_CTLCOLOR through the
  // message map, WM_INITDIALOG through OnInitDialog (dialogs).
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
};

class CListBox : public CWnd {
 public:
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  int InsertString(int index, const char* text);
  int DeleteString(int index);
  int FindString(int startAfter, const char* prefix) const;
  void ResetContent();
};

// Where a failed data exchange leaves the user: the focus on the control at fault and, on the
// system's back-end, an edit's text selected, so that what is typed next replaces it.
void AfxFocusFailedControl(CWnd& control);

// The brush the class library answers WM_CTLCOLOR with by default.
HBRUSH AfxDefaultCtlColorBrush();
