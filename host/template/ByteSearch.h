// Finding and counting bytes sixteen at a time, for the scans that look at every byte of a
// template.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace byte_search {

using Block = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kBlockSize = sizeof(Block);

inline Block Load(const char* at) {
  Block block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

// Lanes that hold one of Bytes: 0xFF, others 0.
template <char... Bytes>
inline Block Matches(Block block) {
  return (... | static_cast<Block>(block == static_cast<unsigned char>(Bytes)));
}

// The index of the first lane of mask that is set, or kBlockSize.
inline std::size_t FirstSet(Block mask) {
#ifdef __SSE2__
  const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(mask)));
  return lanes == 0 ? kBlockSize : static_cast<std::size_t>(__builtin_ctz(lanes));
#else
  std::uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (halves[0] != 0) return static_cast<std::size_t>(__builtin_ctzll(halves[0])) / 8;
  if (halves[1] != 0) return 8 + static_cast<std::size_t>(__builtin_ctzll(halves[1])) / 8;
#else
  if (halves[0] != 0) return static_cast<std::size_t>(__builtin_clzll(halves[0])) / 8;
  if (halves[1] != 0) return 8 + static_cast<std::size_t>(__builtin_clzll(halves[1])) / 8;
#endif
  return kBlockSize;
#endif
}

// One bit for each lane of mask that is set, the first lane lowest.
inline unsigned SetLanes(Block mask) {
#ifdef __SSE2__
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(mask)));
#else
  unsigned lanes = 0;
  for (std::size_t lane = 0; lane < kBlockSize; ++lane) lanes |= (mask[lane] != 0 ? 1u : 0u) << lane;
  return lanes;
#endif
}

}  // namespace byte_search

// The first byte in [first, last) that is one of Bytes, or last.
template <char... Bytes>
const char* FindAnyOf(const char* first, const char* last) {
  using namespace byte_search;
  for (; last - first >= static_cast<std::ptrdiff_t>(kBlockSize); first += kBlockSize) {
    const std::size_t lane = FirstSet(Matches<Bytes...>(Load(first)));
    if (lane != kBlockSize) return first + lane;
  }
  for (; first != last; ++first) {
    if (((*first == Bytes) || ...)) return first;
  }
  return last;
}

// How many bytes in [first, last) are byte.
inline std::size_t CountByte(const char* first, const char* last, char byte) {
  using namespace byte_search;
  std::size_t count = 0;
  while (last - first >= static_cast<std::ptrdiff_t>(kBlockSize)) {
    // Each lane counts up to 255 blocks before the lanes are added up.
    Block lanes = {};
    for (int blocks = 0; blocks < 255 && last - first >= static_cast<std::ptrdiff_t>(kBlockSize);
         ++blocks, first += kBlockSize) {
      lanes -= static_cast<Block>(Load(first) == static_cast<unsigned char>(byte));
    }
    for (std::size_t lane = 0; lane < kBlockSize; ++lane) count += lanes[lane];
  }
  for (; first != last; ++first) count += *first == byte;
  return count;
}
