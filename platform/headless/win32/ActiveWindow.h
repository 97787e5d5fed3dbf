// The active window and the order in which windows were activated, for the window model.
#pragma once

#include "platform/win32/Win32.h"

// Forgets a window that is being destroyed: it is no longer active nor a last active pop-up.
void ForgetActivatedWindow(HWND window);
