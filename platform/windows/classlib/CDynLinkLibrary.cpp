// CDynLinkLibrary and the resource chain on Windows: module handles, searched in order of entry
// with the system's resource calls.
#include "platform/classlib/Resources.h"

#include <algorithm>

#include "platform/windows/win32/WideText.h"

namespace {
std::vector<CDynLinkLibrary*>& Chain() {
  // Never destroyed: modules still call in while the process exits.
  static auto* chain = new std::vector<CDynLinkLibrary*>;
  return *chain;
}

// The text in place: LoadStringW with no buffer gives a pointer into the module's string table.
bool FindStringInModule(HINSTANCE hModule, UINT id, std::wstring& text) {
  const WCHAR* inPlace = nullptr;
  const int length = ::LoadStringW(hModule, id, reinterpret_cast<LPWSTR>(&inPlace), 0);
  if (length <= 0 || inPlace == nullptr) return false;
  text.assign(inPlace, std::size_t(length));
  return true;
}
}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule) {
  if (hModule == nullptr) return FALSE;
  state.bInitialized = TRUE;
  state.hModule = hModule;
  state.hResource = hModule;
  return TRUE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
  Chain().push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() { std::erase(Chain(), this); }

std::vector<HINSTANCE> AfxGetResourceChain() {
  std::vector<HINSTANCE> modules;
  for (const CDynLinkLibrary* entry : Chain()) modules.push_back(entry->m_hResource);
  return modules;
}

void AfxTermResourceChainFor(HINSTANCE hModule) {
  std::vector<CDynLinkLibrary*> taken;
  std::erase_if(Chain(), [&](CDynLinkLibrary* entry) {
    if (entry->m_hModule != hModule) return false;
    taken.push_back(entry);
    return true;
  });
  // Deleted once out of the chain: the destructor would take each out again.
  for (CDynLinkLibrary* entry : taken) delete entry;
}

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
  for (const CDynLinkLibrary* entry : Chain()) {
    if (::FindResourceA(entry->m_hResource, name, type) != nullptr) return entry->m_hResource;
  }
  return nullptr;
}

BOOL AfxLoadString(UINT id, std::string& text) {
  std::wstring wide;
  for (const CDynLinkLibrary* entry : Chain()) {
    if (!FindStringInModule(entry->m_hResource, id, wide)) continue;
    text = NarrowText(wide);
    return TRUE;
  }
  return FALSE;
}
