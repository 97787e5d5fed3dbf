// Whether a person is at a program's standard input, so that the wizard can show its window.
#pragma once

#include "platform/win32/Win32.h"

// A console's input (Wine makes a console of the Unix terminal it is started on), or the terminal
// of a Cygwin or MSYS2 program, which its programs see as a named pipe "\msys-…-pty0-from-master"
// (or "\cygwin-…"). Not the NUL device or a file, which _isatty takes for character devices, nor
// another pipe.
bool PersonAtInput(HANDLE input);
// PersonAtInput of the standard input handle.
bool PersonAtStandardInput();
