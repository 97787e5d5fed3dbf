// Large buffers backed by huge pages where the system offers them, so that filling one takes a
// page fault for every 2 MiB instead of every 4 KiB.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

// Advises the whole 2 MiB pages within [data, data + bytes); a buffer smaller than that, or a
// system without the advice, is left as it is.
inline void AdviseHugePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}
