// Where the host finds the wizard module and the parts loaded on demand, and what the loaded
// module says about itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* kModuleFileName = "tidewell.awx";

// The folder of the wizard module and the parts loaded on demand: the program's own folder when
// the module is there (the build tree), else ../LIBDIR/tidewell from it (an installed tree).
std::filesystem::path ModuleFolder();
// tidewell.awx in the module folder.
std::string DefaultModulePath();
// "1.0.0.1": the product version of the version block of a module in the resource chain.
std::optional<std::string> LoadedModuleVersion();
