// Finding the wizard module beside the program, and reading its version block.
#include "host/frame/ModuleLocation.h"

#include "platform/classlib/Resources.h"

std::filesystem::path ModuleFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return ".";
  return program.parent_path();
}

std::string DefaultModulePath() { return (ModuleFolder() / kModuleFileName).string(); }

std::optional<std::string> LoadedModuleVersion() {
  for (HINSTANCE module : AfxGetResourceChain()) {
    if (module == nullptr || module->version == nullptr) continue;
    const auto& v = module->version->productVersion;
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3]);
  }
  return std::nullopt;
}
