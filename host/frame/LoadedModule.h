// A wizard module loaded for as long as this object lives.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/wizardlib/CustomWizardBase.h"

// Why a module could not be loaded: the message names the module's path and the cause.
class ModuleLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadedModule {
 public:
  // Loads the module at `path` (dlopen, RTLD_NOW | RTLD_LOCAL); its entry point registers its
  // wizard. Throws ModuleLoadError when the module is missing or broken, or registers no wizard.
  explicit LoadedModule(std::string path);
  // Forgets the registered wizard and unloads the module.
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  const std::string& Path() const { return m_strPath; }
  // The wizard the module registered when it was loaded.
  CustomWizardBase& Wizard() const { return *m_pWizard; }

 private:
  std::string m_strPath;
  void* m_pHandle = nullptr;
  CustomWizardBase* m_pWizard = nullptr;
};

// "1.0.0.1": the product version of the version block of a module in the resource chain.
std::optional<std::string> LoadedModuleVersion();
