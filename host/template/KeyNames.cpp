// Key names of a template: their characters, their hash, and a table that numbers each name
// once.
#include "host/template/KeyNames.h"

#include <algorithm>
#include <utility>

namespace {

// Names are short: compared inline rather than through a call of memcmp.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

bool IsKeyName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return IsKeyCharacter(c); });
}

// Gives the same number as running HashStep over the characters and then FinishHash, as the lexer
// does while reading, so a name finds its slot whichever way it was hashed.
std::size_t KeyNameHash(std::string_view name) {
  std::uint64_t value = 0;
  for (const char c : name) value = HashStep(value, c);
  return FinishHash(value, name.size());
}

std::uint32_t KeyNameTable::Add(std::string_view name, std::size_t hash) {
  // Keeps the table at most half full, so the probe below meets a free slot and ends. With 64
  // slots the call made at 32 names grows it, since 2 * 33 > 64.
  if (2 * (m_names.size() + 1) > m_slots.size()) Grow();
  const auto hash32 = static_cast<std::uint32_t>(hash);
  const std::size_t mask = m_slots.size() - 1;
  std::size_t slot = hash32 & mask;
  for (std::uint64_t entry; (entry = m_slots[slot]) != 0; slot = (slot + 1) & mask) {
    const auto index = static_cast<std::uint32_t>(entry) - 1;
    if (entry >> 32 == hash32 && SameName(m_names[index], name)) return index;
  }
  const auto index = static_cast<std::uint32_t>(m_names.size());
  // The number is stored plus one because name 0 with a zero hash would otherwise look like a free
  // slot.
  m_slots[slot] = std::uint64_t{hash32} << 32 | (index + 1);
  m_names.push_back(name);
  return index;
}

void KeyNameTable::Grow() {
  std::vector<std::uint64_t> slots(2 * m_slots.size());
  const std::size_t mask = slots.size() - 1;
  for (const std::uint64_t entry : m_slots) {
    if (entry == 0) continue;
    // The stored hash bits place the entry again without reading its name; entries are distinct,
    // so none are compared.
    std::size_t slot = (entry >> 32) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = entry;
  }
  m_slots = std::move(slots);
}
