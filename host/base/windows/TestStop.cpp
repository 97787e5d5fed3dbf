// Stopping for a test: the process tells of the stop through a named event and waits for another.
#include "host/base/TestStop.h"

#include "host/base/SystemHandle.h"
#include "host/base/windows/TestStopEvents.h"

std::wstring TestPausedEventName(DWORD process) { return L"tidewell-move-paused-" + std::to_wstring(process); }

std::wstring TestResumeEventName(DWORD process) { return L"tidewell-move-resume-" + std::to_wstring(process); }

// Read from the system's environment each time, so that tests in one process can turn it on and off.
bool TestStopAsked(const char* variable) {
  char value[4] = {};
  return GetEnvironmentVariableA(variable, value, sizeof value) == 1 && value[0] == '1';
}

void StopForTest() {
  const DWORD process = GetCurrentProcessId();
  const HANDLE paused = CreateEventW(nullptr, FALSE, FALSE, TestPausedEventName(process).c_str());
  const HANDLE resume = CreateEventW(nullptr, FALSE, FALSE, TestResumeEventName(process).c_str());
  const SystemHandle ownedPaused(paused == nullptr ? SystemHandle::kNone : std::intptr_t(paused));
  const SystemHandle ownedResume(resume == nullptr ? SystemHandle::kNone : std::intptr_t(resume));
  if (!ownedPaused.IsOpen() || !ownedResume.IsOpen()) return;
  SetEvent(paused);
  WaitForSingleObject(resume, INFINITE);
}
