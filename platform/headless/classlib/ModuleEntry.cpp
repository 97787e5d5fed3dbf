// ExtensionModuleEntry: attach and detach of a loadable module, and the list of loaded modules.
#include "platform/classlib/ModuleEntry.h"

#include <algorithm>
#include <vector>

#include "platform/classlib/Resources.h"

namespace {
struct LoadedModule {
  HINSTANCE hModule;
  DllEntryPoint entryPoint;
  const ExtensionModuleEntry* entry;
};

std::vector<LoadedModule>& LoadedModules() {
  // Never destroyed: modules still call in while the process exits.
  static auto* modules = new std::vector<LoadedModule>;
  return *modules;
}
}  // namespace

ExtensionModuleEntry::ExtensionModuleEntry(HINSTANCE hModule, DllEntryPoint entryPoint)
    : m_hModule(hModule), m_entryPoint(entryPoint) {
  if (m_entryPoint) m_entryPoint(m_hModule, DLL_PROCESS_ATTACH, nullptr);
  LoadedModules().push_back({m_hModule, m_entryPoint, this});
}

ExtensionModuleEntry::~ExtensionModuleEntry() {
  if (m_entryPoint) m_entryPoint(m_hModule, DLL_PROCESS_DETACH, nullptr);
  std::erase_if(LoadedModules(), [this](const LoadedModule& m) { return m.entry == this; });
  AfxTermResourceChainFor(m_hModule);
}

void NotifyModulesOfThread(DWORD reason) {
  // A copy: an entry point may load or unload modules while it is told.
  const std::vector<LoadedModule> modules = LoadedModules();
  for (const LoadedModule& module : modules) {
    if (module.entryPoint) module.entryPoint(module.hModule, reason, nullptr);
  }
}
