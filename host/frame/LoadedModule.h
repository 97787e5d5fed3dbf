// A wizard module loaded for as long as this object lives.
#pragma once

#include <optional>
#include <string>

#include "host/base/Failure.h"
#include "host/base/SharedLibrary.h"
#include "platform/wizardlib/CustomWizardBase.h"

class LoadedModule {
 public:
  // Loads the module at `path` (SharedLibrary); its entry point registers its wizard. Fails
  // (generation failed) as SharedLibrary does, naming the module, its path and the reason, when
  // it is missing or broken, or registers no wizard.
  static ErrorOr<LoadedModule> Load(std::string path);
  // Forgets the registered wizard and unloads the module.
  ~LoadedModule();
  LoadedModule(LoadedModule&& other) noexcept;
  LoadedModule& operator=(LoadedModule&&) = delete;
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  const std::string& Path() const { return m_library.Path(); }
  // The wizard the module registered when it was loaded.
  CustomWizardBase& Wizard() const { return *m_pWizard; }

 private:
  LoadedModule(SharedLibrary library, CustomWizardBase& wizard);

  SharedLibrary m_library;
  CustomWizardBase* m_pWizard = nullptr;  // none once moved away
};

// "1.0.0.1": the product version of the version block of a module in the resource chain.
std::optional<std::string> LoadedModuleVersion();
