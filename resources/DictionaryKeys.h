// Names for the template dictionary's keys and marker values, made from DictionaryKeys.def: the
// agreement between the module, which fills the dictionary, and the host, which sets its own
// entries and reads the rest.
#pragma once

#include "platform/classlib/CString.h"
#include "resources/resource.h"

namespace Keys {
#define TIDEWELL_KEY(name, key) inline constexpr char name[] = key;
#define TIDEWELL_TEXT_KEY(name, key, textId) inline constexpr char name[] = key;
#include "resources/DictionaryKeys.def"
}  // namespace Keys

// Prefixes of the custom-field keys; IndexedKey appends the index character.
namespace IndexedKeys {
#define TIDEWELL_INDEXED_KEY(name, prefix) inline constexpr char name[] = prefix;
#include "resources/DictionaryKeys.def"
}  // namespace IndexedKeys

namespace Markers {
#define TIDEWELL_MARKER(name, value) inline constexpr char name[] = value;
#include "resources/DictionaryKeys.def"
}  // namespace Markers

// A key of a generated text and the string-table text it holds.
struct TextKey {
  const char* key;
  UINT textId;
};

// The texts of the generated program, in the order step 1 writes them.
inline constexpr TextKey kProgramTexts[] = {
#define TIDEWELL_TEXT_KEY(name, key, textId) {Keys::name, textId},
#include "resources/DictionaryKeys.def"
};

// The five prefixes of one custom-field group.
inline constexpr const char* kCustomFieldPrefixes[] = {
#define TIDEWELL_INDEXED_KEY(name, prefix) IndexedKeys::name,
#include "resources/DictionaryKeys.def"
};

// Index and count are one character each, so a run holds at most nine custom-field groups.
inline constexpr int kMaxCustomFieldGroups = 9;

// An index, or the count in nField, as its one character: '0' plus the number.
inline CString IndexText(int index) {
  CString text;
  text += char('0' + index);
  return text;
}

// The custom-field key of group `index`: the prefix followed by the index character.
inline CString IndexedKey(const char* prefix, int index) { return prefix + IndexText(index); }

// The keys of one standard field row; a row without a read-only or a value key has nullptr.
struct FieldRowKeys {
  const char* main;
  const char* visible;
  const char* readOnly;
  const char* value;
};

namespace FieldRows {
inline constexpr FieldRowKeys UserName{Keys::FieldUserName, Keys::FieldUserNameVisible,
                                       Keys::FieldUserNameReadOnly, Keys::FieldUserNameValue};
inline constexpr FieldRowKeys MailFrom{Keys::FieldMailFrom, Keys::FieldMailFromVisible,
                                       Keys::FieldMailFromReadOnly, Keys::FieldMailFromValue};
inline constexpr FieldRowKeys MailTo{Keys::FieldMailTo, Keys::FieldMailToVisible, Keys::FieldMailToReadOnly,
                                     Keys::FieldMailToValue};
inline constexpr FieldRowKeys Subject{Keys::FieldSubject, Keys::FieldSubjectVisible,
                                      Keys::FieldSubjectReadOnly, Keys::FieldSubjectValue};
inline constexpr FieldRowKeys Host{Keys::FieldHost, Keys::FieldHostVisible, Keys::FieldHostReadOnly,
                                   Keys::FieldHostValue};
inline constexpr FieldRowKeys Version{Keys::FieldVersion, Keys::FieldVersionVisible, nullptr,
                                      Keys::FieldVersionValue};
inline constexpr FieldRowKeys Os{Keys::FieldOs, Keys::FieldOsVisible, nullptr, nullptr};
}  // namespace FieldRows
