// The loader's side of a loadable module. A module defines one ExtensionModuleEntry after its
// other static objects: its construction calls the entry point for process attach once those
// objects exist, its destruction calls it for process detach before they are destroyed, and
// then drops the module's resource-chain entries.
#pragma once

// The headless back-end's header: the Windows build has its own, in platform/windows/include.
#ifdef _WIN32
#error "the headless back-end's platform/classlib/ModuleEntry.h is included in a Windows build"
#endif

#include "platform/win32/Win32.h"

class ExtensionModuleEntry {
 public:
  ExtensionModuleEntry(HINSTANCE hModule, DllEntryPoint entryPoint);
  ~ExtensionModuleEntry();
  ExtensionModuleEntry(const ExtensionModuleEntry&) = delete;
  ExtensionModuleEntry& operator=(const ExtensionModuleEntry&) = delete;

 private:
  HINSTANCE m_hModule;
  DllEntryPoint m_entryPoint;
};

// Tells every loaded module's entry point that a thread starts (DLL_THREAD_ATTACH) or ends
// (DLL_THREAD_DETACH).
void NotifyModulesOfThread(DWORD reason);
