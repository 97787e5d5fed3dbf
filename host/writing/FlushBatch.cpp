// Flushing handles to the disk together.
#include "host/writing/FlushBatch.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

namespace {

// The first failure of `handles` flushed one after another from `first`, each `step`-th.
std::optional<Failure> FlushEach(const std::vector<std::intptr_t>& handles, std::size_t first, std::size_t step) {
  std::optional<Failure> failed;
  for (std::size_t i = first; i < handles.size(); i += step) {
    if (ErrorOr<void> flushed = FlushToDiskOf(handles[i]); !flushed && !failed) failed = flushed.Error();
  }
  return failed;
}

}  // namespace

FlushBatch::Way FlushBatch::ChosenWay() {
  // bench/update compares the ways; the default is the one it found quickest.
  const char* asked = std::getenv(kWayVariable);
  const std::string_view way = asked == nullptr ? "" : asked;
  if (way == "each") return Way::OneAfterAnother;
  if (way == "threads") return Way::OnThreads;
  if (way == "syncfs") return Way::FileSystem;
  return kDefaultWay;
}

ErrorOr<void> FlushBatch::Flush() {
  std::optional<Failure> failed;
  const Way way = m_handles.empty() ? Way::OneAfterAnother : ChosenWay();
  if (way == Way::FileSystem) {
    const ErrorOr<bool> whole = FlushFileSystemOf(m_handles.front());
    if (!whole || !whole.Value()) failed = FlushEach(m_handles, 0, 1);
  } else if (way == Way::OnThreads && m_handles.size() > 1) {
    const std::size_t count = std::min<std::size_t>(m_handles.size(), kThreads);
    std::vector<std::optional<Failure>> failures(count);
    {
      // The run's own thread takes the first share, and waits for the others.
      std::vector<std::jthread> threads;
      for (std::size_t t = 1; t < count; ++t) {
        threads.emplace_back([&, t] { failures[t] = FlushEach(m_handles, t, count); });
      }
      failures[0] = FlushEach(m_handles, 0, count);
    }
    for (std::optional<Failure>& one : failures) {
      if (one && !failed) failed = std::move(one);
    }
  } else {
    failed = FlushEach(m_handles, 0, 1);
  }
  m_handles.clear();
  m_kept.clear();
  if (failed) return *failed;
  return {};
}
