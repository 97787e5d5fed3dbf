// Loads a wizard module with LoadLibraryW and unloads it with FreeLibrary, and reads its version
// block through the system's version calls.
#include "host/frame/LoadedModule.h"

#include <vector>

#include "host/base/SystemError.h"
#include "host/base/windows/WindowsError.h"
#include "platform/classlib/ResourceChain.h"
#include "platform/windows/win32/WideText.h"
#include "platform/wizardlib/WizardHost.h"

namespace {

// The product version of the version block of `module`, or nullopt when it has none.
std::optional<std::string> ProductVersion(HMODULE module) {
  HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(VS_VERSION_INFO), RT_VERSION);
  HGLOBAL loaded = resource == nullptr ? nullptr : ::LoadResource(module, resource);
  if (loaded == nullptr) return std::nullopt;
  // VerQueryValueW may write into the block it reads: it gets a copy.
  const auto* data = static_cast<const unsigned char*>(::LockResource(loaded));
  std::vector<unsigned char> block(data, data + ::SizeofResource(module, resource));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) || size < sizeof *fixed) {
    return std::nullopt;
  }
  return std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." + std::to_string(LOWORD(fixed->dwProductVersionMS)) +
         "." + std::to_string(HIWORD(fixed->dwProductVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwProductVersionLS));
}

}  // namespace

LoadedModule::LoadedModule(std::string path) : m_strPath(std::move(path)) {
  m_pHandle = ::LoadLibraryW(WideText(m_strPath).c_str());
  if (m_pHandle == nullptr) {
    throw ModuleLoadError("cannot load the wizard module '" + m_strPath + "': " + SystemText(WindowsError(::GetLastError()), m_strPath));
  }
  m_pWizard = GetRegisteredWizard();
  if (m_pWizard == nullptr) {
    ::FreeLibrary(static_cast<HMODULE>(m_pHandle));
    throw ModuleLoadError("the wizard module '" + m_strPath + "' loaded but registered no wizard");
  }
}

LoadedModule::~LoadedModule() {
  UnregisterWizard();
  ::FreeLibrary(static_cast<HMODULE>(m_pHandle));
}

std::optional<std::string> LoadedModuleVersion() {
  for (HINSTANCE module : AfxGetResourceChain()) {
    if (module == nullptr) continue;
    if (std::optional<std::string> version = ProductVersion(module)) return version;
  }
  return std::nullopt;
}
