// Dictionary entries of the field table, shared by both variants of step 2.
#include "steps/FieldEntries.h"

namespace {

void SetFlag(CMapStringToString& dict, const char* key, BOOL bSet) {
  if (bSet) {
    dict[key] = Markers::FieldFlag;
    return;
  }
  dict.RemoveKey(key);
}

}  // namespace

void WriteFieldRow(CMapStringToString& dict, const FieldRowKeys& keys, BOOL bInclude, BOOL bVisible,
                   BOOL bReadOnly, const CString& strValue) {
  if (!bInclude) {
    for (const char* key : {keys.main, keys.visible, keys.readOnly, keys.value}) {
      if (key != nullptr) dict.RemoveKey(key);
    }
    return;
  }
  dict[keys.main] = Markers::FieldFlag;
  SetFlag(dict, keys.visible, bVisible);
  if (keys.readOnly != nullptr) SetFlag(dict, keys.readOnly, bReadOnly);
  if (keys.value == nullptr) return;
  // Only the empty text counts as no value: blanks are kept as typed.
  if (strValue.IsEmpty()) {
    dict.RemoveKey(keys.value);
    return;
  }
  dict[keys.value] = strValue;
}

void RemoveCustomFieldGroups(CMapStringToString& dict) {
  // Reading through the subscript adds nField when absent; it is removed below either way.
  const CString count = dict[Keys::NField];
  const int last = count.IsEmpty() ? -1 : count[0] - '0';
  for (int index = 0; index <= last; ++index) {
    for (const char* prefix : kCustomFieldPrefixes) dict.RemoveKey(IndexedKey(prefix, index));
  }
  dict.RemoveKey(Keys::NField);
}
