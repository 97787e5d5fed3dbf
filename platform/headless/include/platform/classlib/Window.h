// The headless window model: a dialog window made from its template holds its child controls.
// Everything that shows or drives a dialog (tests, terminal pages, scripts) reads this model and
// acts on it through messages, so a control behaves the same whoever drives it.
#pragma once

// The headless back-end's own header: on Windows, windows are the system's.
#ifdef _WIN32
#error "the headless back-end's platform/classlib/Window.h is included in a Windows build"
#endif

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/Controls.h"
#include "platform/win32/Win32.h"

class CWnd;
struct DialogTemplate;

struct Window {
  // Out of line: destroying the owned wrapper needs the complete CWnd.
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Window* parent = nullptr;
  std::vector<std::unique_ptr<Window>> children;  // template order

  std::string className;  // "#32770" for a dialog
  DWORD style = 0;
  int id = 0;
  std::string text;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units, relative to the parent

  WPARAM check = BST_UNCHECKED;     // buttons
  std::vector<std::string> items;   // list boxes
  int curSel = -1;                  // list boxes: LB_ERR when nothing is selected

  CWnd* wnd = nullptr;                 // the class-library object attached to this window
  std::unique_ptr<CWnd> ownedWrapper;  // for controls: the object GetDlgItem hands out
  const DialogTemplate* dialogTemplate = nullptr;  // for dialogs

  ControlKind Kind() const;
  bool IsEnabled() const { return (style & WS_DISABLED) == 0; }
  bool IsTabStop() const { return (style & WS_TABSTOP) != 0; }
  bool StartsGroup() const { return (style & WS_GROUP) != 0; }
  Window* FindChild(int childId) const;
};

// Builds a dialog window and its controls from a template; the window is attached to `owner`.
// WM_INITDIALOG is not sent here (CDialog::Create does that).
HWND CreateWindowFromTemplate(const DialogTemplate& dialogTemplate, CWnd* owner, HWND parent);
// Destroys a window created from a template and everything under it.
void DestroyWindowTree(HWND window);

// Sends a message to a window. Controls handle WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH,
// BM_GETCHECK, BM_SETCHECK, BM_CLICK (automatic radio buttons clear the others of their group,
// automatic check boxes toggle; a disabled control ignores the click; the parent is notified
// with BN_CLICKED) and the list-box messages; dialogs pass WM_COMMAND and WM_CTLCOLOR to their
// object's message map.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);


HWND SetFocus(HWND window);
HWND GetFocus();
