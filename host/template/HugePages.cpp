// Huge pages through madvise where the system has the advice.
#include "host/template/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

// Rounds the start up and the end down to 2 MiB bounds, so the advice stays inside the buffer.
void AdviseHugePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  // A buffer from 3 MiB to 5 MiB rounds to 4 and 4: no whole page, no call.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}
