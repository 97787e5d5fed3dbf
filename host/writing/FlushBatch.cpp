// Flushing handles to the disk together.
#include "host/writing/FlushBatch.h"

#include <optional>

ErrorOr<void> FlushBatch::Flush() {
  std::optional<Failure> failed;
  for (const std::intptr_t handle : m_handles) {
    if (ErrorOr<void> flushed = FlushToDiskOf(handle); !flushed && !failed) failed = flushed.Error();
  }
  m_handles.clear();
  m_kept.clear();
  if (failed) return *failed;
  return {};
}
