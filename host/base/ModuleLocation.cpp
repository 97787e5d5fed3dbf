// Finding the wizard module from the program's own location.
#include "host/base/ModuleLocation.h"

std::filesystem::path ModuleFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return ".";
  const std::filesystem::path folder = program.parent_path();
  // The build tree keeps the module beside the program; an installed tree under LIBDIR/tidewell.
  if (std::filesystem::exists(folder / kModuleFileName, error)) return folder;
  return (folder / TIDEWELL_INSTALLED_MODULE_FOLDER).lexically_normal();
}

std::string DefaultModulePath() { return (ModuleFolder() / kModuleFileName).string(); }
