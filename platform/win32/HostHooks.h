// What the host installs to take the texts the platform would show a person: the sink of
// debugger output and the provider of message boxes. One source for both systems: each Win32.h
// includes it once the system's types are defined.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

// Debugger output: every text also goes to the sink the host sets.
using DebugOutputSink = std::function<void(std::string_view text)>;
void SetDebugOutputSink(DebugOutputSink sink);

// Message boxes go to the provider the host installs.
struct MessageBoxRequest {
  HWND owner;
  std::string_view text;
  std::string_view caption;
  UINT type;
};
using MessageBoxProvider = std::function<int(const MessageBoxRequest& request)>;
// Returns the provider it replaces, so a scoped provider can put it back.
MessageBoxProvider SetMessageBoxProvider(MessageBoxProvider provider);

// For the back-ends: hands `text` to the sink, if one is set; several threads' texts reach it
// one at a time.
void PassToDebugOutputSink(std::string_view text);
// For the back-ends: the request of a message box call (an absent caption is "Error"), and the
// provider's answer to it, or nothing when no provider is installed.
MessageBoxRequest MessageBoxRequestOf(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
std::optional<int> AskMessageBoxProvider(const MessageBoxRequest& request);
