// The class library's resource chain on Windows, in place of platform/classlib/Resources.h:
// modules are the system's module handles, and every look-up of a dialog template or a
// string-table text goes through the chain to the system's resource calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/CObject.h"

// A module's resources are in its own image, which the loader's module handle names; this
// names the module they belong to.
struct ResourceImage {
  std::string_view moduleName;  // "TIDEWELL.AWX"
};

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

// The chain, in order of entry.
std::vector<HINSTANCE> AfxGetResourceChain();
// Deletes the chain entries of a module (it is about to be unloaded).
void AfxTermResourceChainFor(HINSTANCE hModule);

// The first module of the chain that holds resource `name` of `type`, or nullptr.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
// String-table text `id` from the first module of the chain that has it, as UTF-8.
BOOL AfxLoadString(UINT id, std::string& text);
