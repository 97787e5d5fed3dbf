// Message maps: a static table per class of (message, notification code, control id, handler).
// Handlers are member functions reached through type-safe thunks made from member pointers.
#pragma once

#include "platform/win32/Win32.h"

class CCmdTarget;
class CDC;
class CWnd;

using AfxMessageThunk = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_COMMAND or WM_CTLCOLOR; 0 ends the table
  UINT nCode;     // notification code for WM_COMMAND
  UINT nID;       // control id for WM_COMMAND
  AfxMessageThunk pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* pBaseMap;
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// What WM_CTLCOLOR carries in its lParam.
struct AfxCtlColorArgs {
  CDC* pDC;
  HWND hControl;
  UINT nCtlColor;
};

namespace afx_detail {
template <class T>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
  using Class = C;
};
}  // namespace afx_detail

CWnd* AfxWndFromHandle(HWND hWnd);

template <auto Handler>
LRESULT AfxCommandThunk(CCmdTarget& target, WPARAM, LPARAM) {
  using T = typename afx_detail::MemberOf<decltype(Handler)>::Class;
  (static_cast<T&>(target).*Handler)();
  return 0;
}

template <auto Handler>
LRESULT AfxCtlColorThunk(CCmdTarget& target, WPARAM, LPARAM lParam) {
  using T = typename afx_detail::MemberOf<decltype(Handler)>::Class;
  const auto& args = *reinterpret_cast<const AfxCtlColorArgs*>(lParam);
  HBRUSH brush = (static_cast<T&>(target).*Handler)(args.pDC, AfxWndFromHandle(args.hControl), args.nCtlColor);
  return reinterpret_cast<LRESULT>(brush);
}

#define DECLARE_MESSAGE_MAP()                                  \
 public:                                                       \
  const AFX_MSGMAP* GetMessageMap() const override;            \
                                                               \
 protected:                                                    \
  static const AFX_MSGMAP_ENTRY _messageEntries[];             \
  static const AFX_MSGMAP messageMap;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                   \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return &theClass::messageMap; }            \
  const AFX_MSGMAP theClass::messageMap = {&baseClass::messageMap, &theClass::_messageEntries[0]}; \
  const AFX_MSGMAP_ENTRY theClass::_messageEntries[] = {

#define END_MESSAGE_MAP() {0, 0, 0, nullptr} };

#define ON_BN_CLICKED(id, memberFxn) {WM_COMMAND, BN_CLICKED, UINT(id), &AfxCommandThunk<&memberFxn>},
#define ON_LBN_SELCHANGE(id, memberFxn) {WM_COMMAND, LBN_SELCHANGE, UINT(id), &AfxCommandThunk<&memberFxn>},
#define ON_WM_CTLCOLOR(memberFxn) {WM_CTLCOLOR, 0, 0, &AfxCtlColorThunk<&memberFxn>},
