// Pausing the writer for tests of races.
#include "host/writing/MovePause.h"

#include <utility>

#include "host/base/TestStop.h"

namespace {

std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void MovePause::Wait() {
  if (Hook()) return Hook()();
  if (TestStopAsked(kVariable)) StopForTest();
}

void MovePause::SetHook(std::function<void()> hook) { Hook() = std::move(hook); }
