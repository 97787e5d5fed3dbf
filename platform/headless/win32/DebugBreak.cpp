// The breakpoint: a trap when a debugger is attached, a line of debugger output otherwise.
#include "platform/win32/Win32.h"

#include <csignal>
#include <fstream>
#include <string>

namespace {
// True when /proc/self/status names a tracer (TracerPid other than 0).
bool IsDebuggerAttached() {
  std::ifstream status("/proc/self/status");
  const std::string field = "TracerPid:";
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) != 0) continue;
    return std::stol(line.substr(field.size())) != 0;
  }
  return false;
}
}  // namespace

void DebugBreak() {
  if (IsDebuggerAttached()) {
    std::raise(SIGTRAP);
    return;
  }
  // Without a debugger SIGTRAP would end the process with a core dump; nothing would catch
  // the break, so say so and go on.
  OutputDebugStringA("DebugBreak: no debugger attached, going on\n");
}
