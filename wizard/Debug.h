// The module's own assertion report and debugger output.
#pragma once

#include "platform/win32/Win32.h"

// Assertion reports in progress, less one: -1 when none is. Changed only atomically.
extern LONG AssertNesting;

// Reports a failed assertion made at fileName:line on the debugger output and in an
// Abort/Retry/Ignore box. True asks the caller to break into the debugger.
BOOL ReportAssertion(const char* fileName, int line);

// Writes printf-formatted text to the debugger, after the application's name when there is
// an application. No line feed is added.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

#define TIDEWELL_ASSERT(condition) \
  do { \
    if (!(condition) && ReportAssertion(__FILE__, __LINE__)) DebugBreak(); \
  } while (0)
