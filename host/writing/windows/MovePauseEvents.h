// The named events through which a test stops the writer before each move (MovePause): the
// writer sets "paused" and waits for "resume"; both reset themselves when a wait takes them.
#pragma once

#include <windows.h>

#include <string>

std::wstring MovePausedEventName(DWORD process);
std::wstring MoveResumeEventName(DWORD process);
