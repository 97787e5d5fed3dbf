// Dictionary entries of the field table, shared by both variants of step 2.
#pragma once

#include "platform/classlib/CMapStringToString.h"
#include "resources/DictionaryKeys.h"

// Writes one standard row: an included row sets its main key and sets or removes its visible,
// read-only and value keys from the boxes and the edit; a row left out loses every key.
void WriteFieldRow(CMapStringToString& dict, const FieldRowKeys& keys, BOOL bInclude, BOOL bVisible,
                   BOOL bReadOnly, const CString& strValue);

// Removes the custom-field groups that nField counts, one group more, and nField itself.
void RemoveCustomFieldGroups(CMapStringToString& dict);
