// Loading a wizard module and finding the wizard it registers.
#include "host/frame/LoadedModule.h"

#include <utility>

#include "platform/wizardlib/WizardHost.h"

ErrorOr<LoadedModule> LoadedModule::Load(std::string path) {
  SharedLibrary library =
      TRY(SharedLibrary::Load("the wizard module", std::move(path), SharedLibrary::Unload::WhenDestroyed));
  CustomWizardBase* wizard = GetRegisteredWizard();
  if (wizard == nullptr) return library.Refused("it registered no wizard");
  return LoadedModule(std::move(library), *wizard);
}

LoadedModule::LoadedModule(SharedLibrary library, CustomWizardBase& wizard)
    : m_library(std::move(library)), m_pWizard(&wizard) {}

LoadedModule::LoadedModule(LoadedModule&& other) noexcept
    : m_library(std::move(other.m_library)), m_pWizard(std::exchange(other.m_pWizard, nullptr)) {}

// The wizard is forgotten before the module that made it goes.
LoadedModule::~LoadedModule() {
  if (m_pWizard != nullptr) UnregisterWizard();
}
