// The host's debugger-output sink and message-box provider, for both back-ends.
#include "platform/win32/Win32.h"

#include <mutex>
#include <utility>

namespace {
constexpr const char* kDefaultCaption = "Error";

struct DebugOutput {
  // Texts from several threads reach the sink one at a time, never interleaved. Recursive: a
  // sink may itself write debugger output.
  std::recursive_mutex lock;
  DebugOutputSink sink;
};

// Never destroyed: modules still call in while the process exits.
DebugOutput& Output() {
  static auto* output = new DebugOutput;
  return *output;
}

MessageBoxProvider& Provider() {
  static auto* provider = new MessageBoxProvider;
  return *provider;
}
}  // namespace

void SetDebugOutputSink(DebugOutputSink sink) {
  DebugOutput& output = Output();
  const std::lock_guard guard(output.lock);
  output.sink = std::move(sink);
}

void PassToDebugOutputSink(std::string_view text) {
  DebugOutput& output = Output();
  const std::lock_guard guard(output.lock);
  if (output.sink) output.sink(text);
}

MessageBoxProvider SetMessageBoxProvider(MessageBoxProvider provider) {
  return std::exchange(Provider(), std::move(provider));
}

MessageBoxRequest MessageBoxRequestOf(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return {owner, text ? text : "", caption ? caption : kDefaultCaption, type};
}

std::optional<int> AskMessageBoxProvider(const MessageBoxRequest& request) {
  if (!Provider()) return std::nullopt;
  return Provider()(request);
}
