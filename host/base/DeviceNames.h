// The names Windows keeps for its devices, which no file can take there.
#pragma once

#include <string_view>

// Whether `name` is CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$ or CONOUT$, in any case.
bool IsWindowsDeviceName(std::string_view name);
