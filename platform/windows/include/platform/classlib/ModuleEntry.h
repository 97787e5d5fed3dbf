// The loader's side of a loadable module on Windows (the headless back-end has its own).
// The system's loader calls the module's DllMain once its static objects exist and before they
// are destroyed; a module defines one ExtensionModuleEntry, which names the entry point that
// DllMain passes attach and detach to, with the module's handle.
#pragma once

// The Windows back-end's header: the Linux build has its own, in platform/headless/include.
#ifndef _WIN32
#error "the Windows back-end's platform/classlib/ModuleEntry.h is included in a build that is not for Windows"
#endif

#include "platform/classlib/Resources.h"

// Entry point of a loadable module.
using DllEntryPoint = BOOL (*)(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);

class ExtensionModuleEntry {
 public:
  // The resources are the module's own image: the entry point gets the handle that names it.
  ExtensionModuleEntry(const ResourceImage* resources, DllEntryPoint entryPoint);
  ~ExtensionModuleEntry();
  ExtensionModuleEntry(const ExtensionModuleEntry&) = delete;
  ExtensionModuleEntry& operator=(const ExtensionModuleEntry&) = delete;
};
