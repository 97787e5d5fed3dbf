// Key names of a template: their characters, their hash, and a table that numbers each name
// once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace key_names {

// Letters, '_' and '.'.
constexpr auto kKeyCharacters = [] {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = table[c - 'A' + 'a'] = true;
  table['_'] = table['.'] = true;
  return table;
}();

}  // namespace key_names

inline bool IsKeyCharacter(char c) { return key_names::kKeyCharacters[static_cast<unsigned char>(c)]; }

bool IsKeyName(std::string_view name);

// Names are short: their hash takes a rotate and an xor for each byte, then one multiply, so
// that a name can be hashed while it is read.
constexpr std::uint64_t HashStep(std::uint64_t value, char c) {
  return ((value << 5) | (value >> 59)) ^ static_cast<unsigned char>(c);
}

constexpr std::size_t FinishHash(std::uint64_t value, std::size_t length) {
  value = (value ^ length) * 0x9E3779B97F4A7C15u;
  return static_cast<std::size_t>(value ^ (value >> 32));
}

std::size_t KeyNameHash(std::string_view name);

// Numbers each name the first time it is added; the names refer into the template.
class KeyNameTable {
 public:
  // The number of name, added when it is new; hash is KeyNameHash(name).
  std::uint32_t Add(std::string_view name, std::size_t hash);
  std::uint32_t Add(std::string_view name) { return Add(name, KeyNameHash(name)); }

  std::vector<std::string_view> TakeNames() { return std::move(m_names); }

 private:
  void Grow();

  std::vector<std::string_view> m_names;
  // Open addressing (0: free): the low 32 bits of the name's hash above its number plus one.
  // Its size is a power of two.
  std::vector<std::uint64_t> m_slots = std::vector<std::uint64_t>(64);
};
