// CWnd on Windows: the class-library object over a window handle; the calls are the system's.
#include "platform/classlib/CWnd.h"

#include <memory>
#include <unordered_map>

#include "platform/classlib/TextCompare.h"
#include "platform/windows/classlib/WindowMap.h"

namespace {
struct WindowMap {
  std::unordered_map<HWND, CWnd*> attached;                  // windows with an object of their own
  std::unordered_map<HWND, std::unique_ptr<CWnd>> handedOut;  // objects made for other windows
};

WindowMap& Map() {
  // Never destroyed: modules still call in while the process exits.
  static auto* map = new WindowMap;
  return *map;
}

bool IsListBox(HWND hWnd) {
  char className[16] = {};
  ::GetClassNameA(hWnd, className, sizeof className);
  return EqualsIgnoringCase(className, "ListBox");
}
}  // namespace

void AfxAttachWindow(CWnd& wnd, HWND hWnd) {
  wnd.m_hWnd = hWnd;
  Map().attached[hWnd] = &wnd;
}

void AfxDetachWindow(HWND hWnd) {
  // The window's children are gone by now, and so their objects go.
  std::erase_if(Map().handedOut, [hWnd](const auto& entry) { return entry.first == hWnd || !::IsWindow(entry.first); });
  const auto found = Map().attached.find(hWnd);
  if (found == Map().attached.end()) return;
  found->second->m_hWnd = nullptr;
  Map().attached.erase(found);
}

CWnd* AfxAttachedWindow(HWND hWnd) {
  const auto found = Map().attached.find(hWnd);
  return found == Map().attached.end() ? nullptr : found->second;
}

// The dialog manager's own colours.
HBRUSH AfxDefaultCtlColorBrush() { return nullptr; }

CWnd::~CWnd() {
  if (m_hWnd != nullptr && AfxAttachedWindow(m_hWnd) == this) Map().attached.erase(m_hWnd);
}

// The object for a window that has none yet (a list box gets a CListBox) stays with the window
// until it is destroyed.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr || !::IsWindow(hWnd)) return nullptr;
  if (CWnd* attached = AfxAttachedWindow(hWnd)) return attached;
  std::unique_ptr<CWnd>& wrapper = Map().handedOut[hWnd];
  if (wrapper == nullptr) {
    wrapper = IsListBox(hWnd) ? std::make_unique<CListBox>() : std::make_unique<CWnd>();
    wrapper->m_hWnd = hWnd;
  }
  return wrapper.get();
}

CWnd* CWnd::GetDlgItem(int nID) const { return m_hWnd ? FromHandle(::GetDlgItem(m_hWnd, nID)) : nullptr; }

int CWnd::GetDlgCtrlID() const { return m_hWnd ? ::GetDlgCtrlID(m_hWnd) : 0; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

// As the dialog manager selects an edit's text when it moves the focus there.
void AfxFocusFailedControl(CWnd& control) {
  control.SetFocus();
  if (control.SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL) control.SendMessage(EM_SETSEL, 0, -1);
}
