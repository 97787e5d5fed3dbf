// Atomic counters.
#include "platform/win32/Win32.h"

#include <atomic>

namespace {
std::atomic_ref<LONG> Counter(LONG volatile* addend) { return std::atomic_ref<LONG>(*const_cast<LONG*>(addend)); }
}  // namespace

LONG InterlockedIncrement(LONG volatile* addend) { return ++Counter(addend); }

LONG InterlockedDecrement(LONG volatile* addend) { return --Counter(addend); }
