// CWnd over the headless window model: the objects of windows, their controls and states.
#include "platform/classlib/CWnd.h"

#include "platform/classlib/Window.h"

struct HBRUSH__ {};

namespace {
// The object for a window that has none yet: a list box gets a CListBox. The window owns it.
CWnd* WrapperFor(HWND window) {
  if (window->wnd != nullptr) return window->wnd;
  window->ownedWrapper = window->Kind() == ControlKind::ListBox ? std::make_unique<CListBox>() : std::make_unique<CWnd>();
  window->ownedWrapper->m_hWnd = window;
  window->wnd = window->ownedWrapper.get();
  return window->wnd;
}
}  // namespace

HBRUSH AfxDefaultCtlColorBrush() {
  static HBRUSH__ brush;
  return &brush;
}

CWnd::~CWnd() {
  if (IsWindow(m_hWnd) && m_hWnd->wnd == this) m_hWnd->wnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!IsWindow(hWnd)) return nullptr;
  return WrapperFor(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const {
  if (!IsWindow(m_hWnd)) return nullptr;
  Window* child = m_hWnd->FindChild(nID);
  return child ? WrapperFor(child) : nullptr;
}

int CWnd::GetDlgCtrlID() const { return IsWindow(m_hWnd) ? m_hWnd->id : 0; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

// Returns whether the window was disabled before, as the system does.
BOOL CWnd::EnableWindow(BOOL bEnable) {
  if (!IsWindow(m_hWnd)) return FALSE;
  const BOOL wasDisabled = !m_hWnd->IsEnabled();
  m_hWnd->style = bEnable ? (m_hWnd->style & ~WS_DISABLED) : (m_hWnd->style | WS_DISABLED);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return IsWindow(m_hWnd) && m_hWnd->IsEnabled(); }

// Headless windows have nothing to paint; the call stays so code reads as it would on a screen.
void CWnd::UpdateWindow() {}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

// The window model's edits have no selection.
void AfxFocusFailedControl(CWnd& control) { control.SetFocus(); }
