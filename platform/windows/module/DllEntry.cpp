// The system's entry into a module on Windows, linked into each module: DllMain passes every
// call to the entry point that the module's ExtensionModuleEntry named, and after the detach
// takes the module's entries out of the resource chain, as the Linux loader does.
#include "platform/classlib/ModuleEntry.h"

namespace {
// Set while the module's static objects exist.
DllEntryPoint moduleEntryPoint = nullptr;
}  // namespace

ExtensionModuleEntry::ExtensionModuleEntry(const ResourceImage*, DllEntryPoint entryPoint) {
  moduleEntryPoint = entryPoint;
}

ExtensionModuleEntry::~ExtensionModuleEntry() { moduleEntryPoint = nullptr; }

// The system's loader finds it by this name; the system's headers do not declare it.
extern "C" BOOL WINAPI DllMain(HINSTANCE hModule, DWORD reason, LPVOID reserved);

extern "C" BOOL WINAPI DllMain(HINSTANCE hModule, DWORD reason, LPVOID reserved) {
  const BOOL result = moduleEntryPoint ? moduleEntryPoint(hModule, reason, reserved) : TRUE;
  if (reason == DLL_PROCESS_DETACH) AfxTermResourceChainFor(hModule);
  return result;
}
