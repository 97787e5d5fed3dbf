// A Windows error code (GetLastError()) as a std::error_code of its own category: MinGW's
// system category has no text for most codes ("Unknown error code").
#pragma once

#include <windows.h>

#include <system_error>

const std::error_category& WindowsCategory();
std::error_code WindowsError(DWORD error);
