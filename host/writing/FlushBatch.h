// Flushing a batch of files and folders to the disk together, at one point of a run: the files
// a commit's journal relies on before its first move, the folders its moves changed after the
// last. Three ways: each handle flushed one after another (fsync, FlushFileBuffers), the same on
// a few threads so that the file system commits them together, or the whole file system at once
// (syncfs; where the system has none, each handle).
#pragma once

#include <cstdint>
#include <vector>

#include "host/base/Failure.h"
#include "host/base/SystemHandle.h"

class FlushBatch {
 public:
  enum class Way { OneAfterAnother, OnThreads, FileSystem };
  // For bench/update: TIDEWELL_FLUSH=each, threads or syncfs picks the way.
  static constexpr const char* kWayVariable = "TIDEWELL_FLUSH";
  static constexpr Way kDefaultWay = Way::OnThreads;
  static constexpr std::size_t kThreads = 8;
  static Way ChosenWay();

  // A file or folder that the caller keeps open until Flush.
  void Add(std::intptr_t handle) { m_handles.push_back(handle); }
  // A file the batch closes once flushed.
  void Keep(SystemHandle file) {
    m_handles.push_back(file.Get());
    m_kept.push_back(std::move(file));
  }
  bool Empty() const { return m_handles.empty(); }

  // Flushes every handle; the first failure, once all were tried.
  ErrorOr<void> Flush();

 private:
  std::vector<std::intptr_t> m_handles;
  std::vector<SystemHandle> m_kept;
};
