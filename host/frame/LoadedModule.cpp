// Loads a wizard module with dlopen and unloads it with dlclose, and reads its version block.
#include "host/frame/LoadedModule.h"

#include <dlfcn.h>

#include "platform/classlib/Resources.h"
#include "platform/wizardlib/WizardHost.h"

// Ties a loaded module to the life of an object: the constructor runs dlopen, then fetches the
// wizard registered meanwhile, and the destructor undoes both. LoadedModuleVersion needs no such
// object, as it searches the resource chain.
LoadedModule::LoadedModule(std::string path) : m_strPath(std::move(path)) {
  m_pHandle = dlopen(m_strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_pHandle == nullptr) {
    const char* cause = dlerror();
    throw ModuleLoadError("cannot load the wizard module '" + m_strPath + "': " +
                          (cause != nullptr ? cause : "unknown dlopen failure"));
  }
  m_pWizard = GetRegisteredWizard();
  if (m_pWizard == nullptr) {
    // The destructor does not run when the constructor throws, so the handle is closed here.
    dlclose(m_pHandle);
    throw ModuleLoadError("the wizard module '" + m_strPath + "' loaded but registered no wizard");
  }
}

LoadedModule::~LoadedModule() {
  // Comes before dlclose, so that no registration outlasts the module's code.
  UnregisterWizard();
  dlclose(m_pHandle);
}

std::optional<std::string> LoadedModuleVersion() {
  for (HINSTANCE module : AfxGetResourceChain()) {
    // The first module with a version block decides; null entries are passed over.
    if (module == nullptr || module->version == nullptr) continue;
    const auto& v = module->version->productVersion;
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3]);
  }
  return std::nullopt;
}
