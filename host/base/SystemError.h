// The system's error codes as std::error_code, and the system's own text for them. On Linux a
// code is errno's (the generic category); on Windows a failed call's GetLastError() has a
// category of its own (windows/WindowsError.h), whose text comes from FormatMessageW.
#pragma once

#include <string>
#include <system_error>

// errno's value as a code.
std::error_code ErrnoCode(int error);
// The code of the system call that just failed: errno on Linux, GetLastError() on Windows.
std::error_code LastSystemError();
// The code of the C runtime's call that just failed (a write through a stream, _wopen): errno,
// and on Windows the system's own code behind it where the runtime kept one (_doserrno).
std::error_code LastRuntimeError();
// The system's text for `error`, without a final period: "No such file or directory". Where
// the text has a place for what it is about (Windows' "%1 is not a valid Win32 application"),
// `subject` fills it ("the file" when empty).
std::string SystemText(const std::error_code& error, const std::string& subject = {});
