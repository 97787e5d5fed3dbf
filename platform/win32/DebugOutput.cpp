// Debugger output: every text goes to the sink the host installed, or nowhere.
#include "platform/win32/Win32.h"

#include <utility>

namespace {
DebugOutputSink& Sink() {
  // Never destroyed: modules still call in while the process exits.
  static auto* sink = new DebugOutputSink;
  return *sink;
}
}  // namespace

void OutputDebugStringA(LPCSTR text) {
  if (text == nullptr || !Sink()) return;
  Sink()(text);
}

void SetDebugOutputSink(DebugOutputSink sink) { Sink() = std::move(sink); }
