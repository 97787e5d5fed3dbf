// CMapStringToString: look-up, subscript, removal and iteration in key order.
#include "platform/classlib/CMapStringToString.h"

namespace {
// Keeps texts in an ordered map and walks it through positions that are addresses of its entries.
// A null key is treated as the empty key throughout, so both reach the same entry.
std::string_view KeyText(const char* key) { return key ? std::string_view(key) : std::string_view(); }
}  // namespace

BOOL CMapStringToString::Lookup(const char* key, CString& rValue) const {
  const auto found = m_entries.find(KeyText(key));
  if (found == m_entries.end()) return FALSE;
  rValue = found->second;
  return TRUE;
}

CString& CMapStringToString::operator[](const char* key) {
  // An existing value is left as it is; the reference stays valid until its entry is removed.
  return m_entries.try_emplace(std::string(KeyText(key))).first->second;
}

BOOL CMapStringToString::RemoveKey(const char* key) {
  const auto found = m_entries.find(KeyText(key));
  if (found == m_entries.end()) return FALSE;
  m_entries.erase(found);
  return TRUE;
}

// A position is the address of an entry; the map's nodes do not move while it is walked.
POSITION CMapStringToString::GetStartPosition() const {
  if (m_entries.empty()) return nullptr;
  return reinterpret_cast<POSITION>(const_cast<std::pair<const std::string, CString>*>(&*m_entries.begin()));
}

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const {
  const auto* entry = reinterpret_cast<const std::pair<const std::string, CString>*>(rNextPosition);
  // An address can't be advanced, so the key is looked up again to find its successor. The
  // position must be non-null and its entry still present. With keys a and b, the first call
  // yields a and moves to b; the second yields b and sets null.
  auto next = m_entries.find(entry->first);
  rKey = entry->first;
  rValue = entry->second;
  ++next;
  rNextPosition = next == m_entries.end()
                      ? nullptr
                      : reinterpret_cast<POSITION>(const_cast<std::pair<const std::string, CString>*>(&*next));
}
