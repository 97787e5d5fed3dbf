// Pausing the writer for tests of races: the variable set to 1 makes each move wait for the test,
// which hears of the pause through a named event and lets the writer go on through another.
#include "host/writing/MovePause.h"

#include "host/writing/windows/MovePauseEvents.h"
#include "host/writing/windows/SystemFiles.h"

std::wstring MovePausedEventName(DWORD process) { return L"tidewell-move-paused-" + std::to_wstring(process); }

std::wstring MoveResumeEventName(DWORD process) { return L"tidewell-move-resume-" + std::to_wstring(process); }

void MovePause::Wait() {
  // Read at each move, so that tests in one process can turn it on and off.
  char value[4] = {};
  if (GetEnvironmentVariableA(kVariable, value, sizeof value) != 1 || value[0] != '1') return;
  const DWORD process = GetCurrentProcessId();
  const OwnedHandle paused(CreateEventW(nullptr, FALSE, FALSE, MovePausedEventName(process).c_str()));
  const OwnedHandle resume(CreateEventW(nullptr, FALSE, FALSE, MoveResumeEventName(process).c_str()));
  if (!paused.IsOpen() || !resume.IsOpen()) return;
  SetEvent(paused.Get());
  WaitForSingleObject(resume.Get(), INFINITE);
}
