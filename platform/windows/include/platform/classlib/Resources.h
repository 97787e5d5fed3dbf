// The class library's resource chain on Windows (the headless back-end has its own):
// modules are the system's module handles, and every look-up of a dialog template or a
// string-table text goes through the chain to the system's resource calls.
#pragma once

// The Windows back-end's header: the Linux build has its own, in platform/headless/include.
#ifndef _WIN32
#error "the Windows back-end's platform/classlib/Resources.h is included in a build that is not for Windows"
#endif

#include <string>
#include <string_view>

#include "platform/classlib/CObject.h"
#include "platform/classlib/ResourceChain.h"

// A module's resources are in its own image, which the loader's module handle names; this
// names the module they belong to.
struct ResourceImage {
  std::string_view moduleName;  // "TIDEWELL.AWX"
};

// The first module of the chain that holds resource `name` of `type`, or nullptr.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
// String-table text `id` from the first module of the chain that has it, as UTF-8.
BOOL AfxLoadString(UINT id, std::string& text);
