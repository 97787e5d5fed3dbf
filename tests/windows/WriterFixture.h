// What the writer's tests on Windows share besides tests/support/: the events through which a
// test stops a writer in another process before each move.
#pragma once

#include <windows.h>

#include <string>

#include "host/base/windows/TestStopEvents.h"
#include "host/writing/MovePause.h"

namespace writer_test {

// The stops of the writer of process `process` before each move, which a child started with
// MovePause's variable set makes (TestStop.h).
class MovePauses {
 public:
  explicit MovePauses(DWORD process)
      : m_paused(CreateEventW(nullptr, FALSE, FALSE, TestPausedEventName(process).c_str())),
        m_resume(CreateEventW(nullptr, FALSE, FALSE, TestResumeEventName(process).c_str())) {}
  ~MovePauses() {
    Stop();
    CloseHandle(m_paused);
    CloseHandle(m_resume);
  }
  MovePauses(const MovePauses&) = delete;
  MovePauses& operator=(const MovePauses&) = delete;

  // Waits for the writer to stop before its next move.
  bool WaitForPause() { return WaitForSingleObject(m_paused, 60000) == WAIT_OBJECT_0; }
  void Resume() { SetEvent(m_resume); }
  // Lets a writer stopped now (or about to stop) go on, and this process's children started later
  // stop nowhere.
  void Stop() {
    SetEnvironmentVariableA(MovePause::kVariable, nullptr);
    SetEvent(m_resume);
  }

 private:
  HANDLE m_paused;
  HANDLE m_resume;
};

// The event through which the child writer tells that it noted Ctrl-C.
inline std::wstring NotedEventName(DWORD process) { return L"tidewell-test-noted-" + std::to_wstring(process); }
// The event through which the child tells that it waits for Ctrl-C outside the writer.
inline std::wstring ReadyEventName(DWORD process) { return L"tidewell-test-ready-" + std::to_wstring(process); }

}  // namespace writer_test
