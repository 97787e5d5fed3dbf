// The named events through which a test stops a process (TestStop.h): the process sets "paused"
// and waits for "resume"; both reset themselves when a wait takes them.
#pragma once

#include <windows.h>

#include <string>

std::wstring TestPausedEventName(DWORD process);
std::wstring TestResumeEventName(DWORD process);
