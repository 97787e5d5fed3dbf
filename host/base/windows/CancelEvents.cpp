// The console's control events during a run: Ctrl-C, Ctrl-Break and the console's close. The
// system calls the handler on a thread of its own.
#include <windows.h>

#include <csignal>
#include <string>

#include "host/base/CancelEvents.h"
#include "host/base/CancelSignals.h"
#include "host/base/ExitStatus.h"

namespace {

void WriteAllOf(DWORD which, const std::string& text) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  for (std::size_t done = 0; done < text.size();) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data() + done, DWORD(text.size() - done), &written, nullptr) || written == 0) return;
    done += written;
  }
}

void WriteError(const std::string& text) { WriteAllOf(STD_ERROR_HANDLE, text); }

void WriteOutput(const std::string& text) { WriteAllOf(STD_OUTPUT_HANDLE, text); }

// Each event is noted as the C runtime's signal for it: SIGINT, SIGBREAK, or SIGTERM for a close.
int SignalOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT: return SIGINT;
    case CTRL_BREAK_EVENT: return SIGBREAK;
    case CTRL_CLOSE_EVENT: return SIGTERM;
    default: return 0;
  }
}

BOOL WINAPI OnControlEvent(DWORD event) {
  const int signal = SignalOf(event);
  if (signal == 0) return FALSE;
  if (!NoteCancelEvent(signal, WriteError, WriteOutput)) {
    // The system ends the process once the handler of a close returns: the deferred stretch
    // undoes its work and ends the run itself meanwhile.
    if (event == CTRL_CLOSE_EVENT) Sleep(INFINITE);
    return TRUE;
  }
  // At once, as _exit does: no exit handlers run while the run's thread may hold their locks.
  TerminateProcess(GetCurrentProcess(), UINT(ExitStatus::Cancelled));
  return TRUE;
}

}  // namespace

CancelSignals::Held::Held() = default;

CancelSignals::Held::~Held() = default;

int CancelSignals::Poll() { return Arrived(); }

void CancelSignals::Install() {
  PrepareCancelMessage();
  // Ctrl-C reaches the handler even when the process that started this one ignored it (the
  // system passes that on to its children).
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

std::span<const int> CancelEventSignals() {
  static constexpr int kSignals[] = {SIGINT, SIGBREAK, SIGTERM};
  return kSignals;
}

// Every path names the event alike: "cancelled by Ctrl-C".
const char* HandlerEventName(int signal) { return CancelSignals::NameOf(signal); }

const char* CancelSignals::NameOf(int signal) {
  switch (signal) {
    case SIGINT: return "Ctrl-C";
    case SIGBREAK: return "Ctrl-Break";
    case SIGTERM: return "the console's close";
    default: return "a signal";
  }
}
