// The system services on Windows, in place of platform/win32/Win32.h: the system's own types,
// styles, messages and calls, with debugger output, message boxes and breakpoints passing
// through the platform first, so the host can take them as it does on Linux.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <string_view>

// The class library's one message for control colours: the system's WM_CTLCOLORDLG,
// WM_CTLCOLORSTATIC and the others reach a message map as this, with the kind in AfxCtlColorArgs.
inline constexpr UINT WM_CTLCOLOR = 0x0019;

// Debugger output: every text goes to the system's debugger output and to the sink the host
// sets.
using DebugOutputSink = std::function<void(std::string_view text)>;
void SetDebugOutputSink(DebugOutputSink sink);

// Message boxes go to the provider the host installs; without one the system shows the box.
struct MessageBoxRequest {
  HWND owner;
  std::string_view text;
  std::string_view caption;
  UINT type;
};
using MessageBoxProvider = std::function<int(const MessageBoxRequest& request)>;
// Returns the provider it replaces, so a scoped provider can put it back.
MessageBoxProvider SetMessageBoxProvider(MessageBoxProvider provider);

// The system's calls as the platform makes them (texts are UTF-8); the macros below give them
// the system's names, so the extension's code reads the same on both systems.
void PlatformOutputDebugStringA(LPCSTR text);
int PlatformMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// A breakpoint: the system's when a debugger is attached, a line of debugger output otherwise.
void PlatformDebugBreak();

#define OutputDebugStringA PlatformOutputDebugStringA
#define MessageBoxA PlatformMessageBoxA
#define DebugBreak PlatformDebugBreak
