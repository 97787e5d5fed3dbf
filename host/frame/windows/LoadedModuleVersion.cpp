// The version block of a loaded module, read through the system's version calls.
#include "host/frame/LoadedModule.h"

#include <vector>

#include "platform/classlib/ResourceChain.h"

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

std::optional<std::string> LoadedModuleVersion() {
  for (HINSTANCE module : AfxGetResourceChain()) {
    if (module == nullptr) continue;
    if (std::optional<std::string> version = ProductVersion(module)) return version;
  }
  return std::nullopt;
}
