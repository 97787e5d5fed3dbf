// The version block of a loaded module, as the platform's resource chain holds it.
#include "host/frame/LoadedModule.h"

#include "platform/classlib/Resources.h"

std::optional<std::string> LoadedModuleVersion() {
  for (HINSTANCE module : AfxGetResourceChain()) {
    if (module == nullptr || module->version == nullptr) continue;
    const auto& v = module->version->productVersion;
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3]);
  }
  return std::nullopt;
}
