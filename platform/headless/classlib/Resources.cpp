// Look-ups inside one module's compiled resources (types and names ignore case).
#include "platform/classlib/Resources.h"

#include <algorithm>

#include "platform/classlib/TextCompare.h"

namespace {
// Returns a pointer to the element itself, so it stays good only as long as the range's storage.
// The first match wins, and no match gives nullptr.
template <class Range, class Predicate>
auto FindIn(const Range& range, Predicate predicate) -> decltype(&*range.begin()) {
  const auto found = std::ranges::find_if(range, predicate);
  return found == range.end() ? nullptr : &*found;
}
}  // namespace

const DialogTemplate* FindDialogTemplate(HINSTANCE hModule, int id) {
  // A null module counts as one without resources, so callers see an ordinary miss.
  if (hModule == nullptr) return nullptr;
  return FindIn(hModule->dialogs, [id](const DialogTemplate& d) { return d.id == id; });
}

const StringTableEntry* FindStringTableEntry(HINSTANCE hModule, UINT id) {
  if (hModule == nullptr) return nullptr;
  return FindIn(hModule->strings, [id](const StringTableEntry& s) { return s.id == id; });
}

const RawResource* FindRawResource(HINSTANCE hModule, std::string_view type, std::string_view name) {
  if (hModule == nullptr) return nullptr;
  return FindIn(hModule->raw, [&](const RawResource& r) {
    // Numbered resources have an empty name. Without the first test, a search for an empty name
    // would match them.
    return !r.name.empty() && EqualsIgnoringCase(r.type, type) && EqualsIgnoringCase(r.name, name);
  });
}

const RawResource* FindRawResource(HINSTANCE hModule, std::string_view type, int numericId) {
  if (hModule == nullptr) return nullptr;
  return FindIn(hModule->raw, [&](const RawResource& r) {
    // The name must be empty here, so a named resource is never found through its numericId.
    return r.name.empty() && r.numericId == numericId && EqualsIgnoringCase(r.type, type);
  });
}
