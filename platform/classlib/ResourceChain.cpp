// The process-wide resource chain that CDynLinkLibrary enters modules into.
#include "platform/classlib/ResourceChain.h"

#include <algorithm>

namespace {
// In order of entry; the chain owns its entries.
std::vector<CDynLinkLibrary*>& Chain() {
  // Never destroyed: modules still call in while the process exits.
  static auto* chain = new std::vector<CDynLinkLibrary*>;
  return *chain;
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
