// The class library's map from key text to value text. Keys compare exactly.
#pragma once

#include <map>

#include "platform/classlib/CObject.h"
#include "platform/classlib/CString.h"
#include "platform/classlib/Position.h"

class CMapStringToString : public CObject {
 public:
  explicit CMapStringToString(int nBlockSize = 10) : m_nBlockSize(nBlockSize) {}

  int GetCount() const { return int(m_entries.size()); }
  BOOL IsEmpty() const { return m_entries.empty(); }
  // The allocation block: how many entries are allocated at a time.
  int GetBlockSize() const { return m_nBlockSize; }

  // True and the value when the key is present; changes nothing.
  BOOL Lookup(const char* key, CString& rValue) const;
  // The value of the key; an absent key is added with an empty value first.
  CString& operator[](const char* key);
  void SetAt(const char* key, const char* newValue) { (*this)[key] = newValue; }
  // Removes key and value; false when the key was absent.
  BOOL RemoveKey(const char* key);
  void RemoveAll() { m_entries.clear(); }

  // Iteration in key order: GetStartPosition, then GetNextAssoc until the position is null.
  POSITION GetStartPosition() const;
  void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const;

 private:
  int m_nBlockSize;
  std::map<std::string, CString, std::less<>> m_entries;
};
