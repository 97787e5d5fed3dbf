// Flushing a batch of files and folders to the disk together, at one point of a run: the files
// a commit's journal relies on before its first move, the folders its moves changed after the
// last. Each handle is flushed (fsync, FlushFileBuffers), the batch's handles all at once on
// threads of their own, so that the file system commits them together.
#pragma once

#include <cstdint>
#include <vector>

#include "host/base/Failure.h"
#include "host/base/SystemHandle.h"

class FlushBatch {
 public:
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
