// Look-ups through the resource chain on Windows: module handles, searched in order of entry
// with the system's resource calls.
#include "platform/classlib/Resources.h"

#include "platform/windows/win32/WideText.h"

namespace {
// The text in place: LoadStringW with no buffer gives a pointer into the module's string table.
bool FindStringInModule(HINSTANCE hModule, UINT id, std::wstring& text) {
  const WCHAR* inPlace = nullptr;
  const int length = ::LoadStringW(hModule, id, reinterpret_cast<LPWSTR>(&inPlace), 0);
  if (length <= 0 || inPlace == nullptr) return false;
  text.assign(inPlace, std::size_t(length));
  return true;
}
}  // namespace

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
  for (HINSTANCE module : AfxGetResourceChain()) {
    if (::FindResourceA(module, name, type) != nullptr) return module;
  }
  return nullptr;
}

BOOL AfxLoadString(UINT id, std::string& text) {
  std::wstring wide;
  for (HINSTANCE module : AfxGetResourceChain()) {
    if (!FindStringInModule(module, id, wide)) continue;
    text = NarrowText(wide);
    return TRUE;
  }
  return FALSE;
}

std::optional<std::string_view> AfxFindResourceBytes(std::string_view type, std::string_view name) {
  const std::wstring wideType = WideText(type);
  const std::wstring wideName = WideText(name);
  for (HINSTANCE module : AfxGetResourceChain()) {
    HRSRC resource = ::FindResourceW(module, wideName.c_str(), wideType.c_str());
    HGLOBAL loaded = resource == nullptr ? nullptr : ::LoadResource(module, resource);
    if (loaded == nullptr) continue;
    return std::string_view(static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(module, resource));
  }
  return std::nullopt;
}
