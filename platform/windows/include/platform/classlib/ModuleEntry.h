// The loader's side of a loadable module on Windows, in place of platform/classlib/ModuleEntry.h.
// The system's loader calls the module's DllMain once its static objects exist and before they
// are destroyed; a module defines one ExtensionModuleEntry, which names the entry point that
// DllMain passes attach and detach to, with the module's handle.
#pragma once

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
