// The class library's resource chain, the same on both systems: extension modules entered in
// order, each searched for resources by the look-ups of its system's Resources.h.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/classlib/CObject.h"

// The class library's record of an extension module.
struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HINSTANCE hModule;
  HINSTANCE hResource;
};
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule);

// Enters a module into the resource chain on construction. The class library owns it: the
// chain deletes the entries of a module when that module is unloaded.
class CDynLinkLibrary : public CCmdTarget {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  ~CDynLinkLibrary() override;
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

  HINSTANCE m_hModule;
  HINSTANCE m_hResource;
  BOOL m_bSystem;
};

// The chain's modules, in order of entry.
std::vector<HINSTANCE> AfxGetResourceChain();
// Deletes the chain entries of a module (it is about to go away).
void AfxTermResourceChainFor(HINSTANCE hModule);

// The bytes of the resource named `name` (upper case) of the custom type `type` ("TEMPLATE")
// from the first module of the chain that has it, for as long as that module is loaded;
// nullopt when none has.
std::optional<std::string_view> AfxFindResourceBytes(std::string_view type, std::string_view name);
