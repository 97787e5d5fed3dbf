// The system's own words for a Windows error code, for messages.
#pragma once

#include <windows.h>

#include <string>

// "The specified module could not be found (error 126)": the system's text without its line
// end and final period, and the code; "error N" alone when the system has no text for it.
std::string SystemMessage(DWORD error);
