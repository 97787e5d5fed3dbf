// Debugger output: every text goes to the sink the host installed, or nowhere.
#include "platform/win32/Win32.h"

#include <mutex>
#include <utility>

namespace {
struct DebugOutput {
  // Texts from several threads reach the sink one at a time, never interleaved. Recursive: a
  // sink may itself write debugger output.
  std::recursive_mutex lock;
  DebugOutputSink sink;
};

DebugOutput& Output() {
  // Never destroyed: modules still call in while the process exits.
  static auto* output = new DebugOutput;
  return *output;
}
}  // namespace

void OutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  DebugOutput& output = Output();
  const std::lock_guard guard(output.lock);
  if (output.sink) output.sink(text);
}

void SetDebugOutputSink(DebugOutputSink sink) {
  DebugOutput& output = Output();
  const std::lock_guard guard(output.lock);
  output.sink = std::move(sink);
}
