// CWnd: the class-library object over a headless window, its message dispatch and data exchange.
#include "platform/classlib/CWnd.h"

#include "platform/classlib/DataExchange.h"
#include "platform/classlib/Window.h"

// Ties class-library objects to headless windows through two pointers, m_hWnd in the object and
// wnd in the window. FromHandle and GetDlgItem go from a window to its object, making one on first
// request. A message handed to WindowProc is matched against the message map, while UpdateData
// runs the DoDataExchange override in either direction and moves the focus when it fails.
struct HBRUSH__ {};

namespace {
// The object for a window that has none yet: a list box gets a CListBox. The window owns it.
CWnd* WrapperFor(HWND window) {
  if (window->wnd != nullptr) return window->wnd;
  // Later lookups return this same object, so a pointer from GetDlgItem stays good only as long as
  // the window keeps its wrapper.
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

CWnd* AfxWndFromHandle(HWND hWnd) { return CWnd::FromHandle(hWnd); }

CWnd::~CWnd() {
  // The back pointer is cleared only if it still names this object; otherwise the window would be
  // left pointing at a destroyed one.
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

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  if (!IsWindow(m_hWnd)) return 0;
  return ::SendMessage(m_hWnd->FindChild(nID), message, wParam, lParam);
}

void CWnd::SetWindowText(const char* text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

void CWnd::GetWindowText(CString& text) const {
  // The extra byte holds the terminator WM_GETTEXT writes, and its returned count leaves that out:
  // for "abc" the buffer is 4 long, then cut to 3.
  std::string buffer(std::size_t(SendMessage(WM_GETTEXTLENGTH)) + 1, '\0');
  buffer.resize(std::size_t(SendMessage(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()))));
  text = CString(std::move(buffer));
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

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  if (!dx.Failed()) return TRUE;
  if (IsWindow(m_hWnd)) {
    if (Window* failed = m_hWnd->FindChild(dx.FailedControlID())) ::SetFocus(failed);
  }
  return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    // The high word of wParam is the notification code and the low word the control's id:
    // 0x00010005 looks up code 1 from control 5.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
    return entry ? entry->pfn(*this, wParam, lParam) : 0;
  }
  if (message == WM_CTLCOLOR) {
    // With a zero lParam the message concerns the dialog itself; these defaults let the handler
    // dereference its argument in both cases.
    const AfxCtlColorArgs none{nullptr, nullptr, CTLCOLOR_DLG};
    const AfxCtlColorArgs& args = lParam ? *reinterpret_cast<const AfxCtlColorArgs*>(lParam) : none;
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_CTLCOLOR, 0, 0)) {
      return entry->pfn(*this, wParam, reinterpret_cast<LPARAM>(&args));
    }
    return reinterpret_cast<LRESULT>(OnCtlColor(args.pDC, FromHandle(args.hControl), args.nCtlColor));
  }
  return 0;
}

void CWnd::DoDataExchange(CDataExchange*) {}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return AfxDefaultCtlColorBrush(); }
