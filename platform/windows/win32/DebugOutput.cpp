// Debugger output on Windows: the system's, and a copy to the sink the host installed.
#include "platform/win32/Win32.h"

#include <mutex>
#include <utility>

#include "platform/windows/win32/WideText.h"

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

void PlatformOutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  ::OutputDebugStringW(WideText(text).c_str());
  DebugOutput& output = Output();
  const std::lock_guard guard(output.lock);
  if (output.sink) output.sink(text);
}

void SetDebugOutputSink(DebugOutputSink sink) {
  DebugOutput& output = Output();
  const std::lock_guard guard(output.lock);
  output.sink = std::move(sink);
}
