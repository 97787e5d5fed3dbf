// Where the host finds the wizard module, and what the loaded module says about itself.
#pragma once

#include <optional>
#include <string>

inline constexpr const char* kModuleFileName = "tidewell.awx";

// tidewell.awx in the folder of the running program.
std::string DefaultModulePath();
// "1.0.0.1": the product version of the version block of a module in the resource chain.
std::optional<std::string> LoadedModuleVersion();
