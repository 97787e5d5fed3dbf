// The system services on Windows (the headless back-end has its own): the system's own types,
// styles, messages and calls, with debugger output, message boxes and breakpoints passing
// through the platform first, so the host can take them as it does on Linux.
#pragma once

// The Windows back-end's header: the Linux build has its own, in platform/headless/include.
#ifndef _WIN32
#error "the Windows back-end's platform/win32/Win32.h is included in a build that is not for Windows"
#endif

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The class library's one message for control colours: the system's WM_CTLCOLORDLG,
// WM_CTLCOLORSTATIC and the others reach a message map as this, with the kind in AfxCtlColorArgs.
inline constexpr UINT WM_CTLCOLOR = 0x0019;

// Debugger output goes to the system and to the sink the host sets; message boxes go to the
// provider the host installs, and without one the system shows the box.
#include "platform/win32/HostHooks.h"

// The system's calls as the platform makes them (texts are UTF-8); the macros below give them
// the system's names, so the extension's code reads the same on both systems.
void PlatformOutputDebugStringA(LPCSTR text);
int PlatformMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// A breakpoint: the system's when a debugger is attached, a line of debugger output otherwise.
void PlatformDebugBreak();

#define OutputDebugStringA PlatformOutputDebugStringA
#define MessageBoxA PlatformMessageBoxA
#define DebugBreak PlatformDebugBreak
