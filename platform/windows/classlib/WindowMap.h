// The class library's map from window handles to their objects on Windows.
#pragma once

#include "platform/win32/Win32.h"

class CWnd;

// Makes `wnd` the object of window `hWnd`.
void AfxAttachWindow(CWnd& wnd, HWND hWnd);
// Takes the object off a window that is being destroyed (WM_NCDESTROY), and drops the objects
// handed out for windows that no longer exist, its children among them.
void AfxDetachWindow(HWND hWnd);
// The object attached to the window, or nullptr.
CWnd* AfxAttachedWindow(HWND hWnd);
