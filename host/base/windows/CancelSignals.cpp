// The console's control events during a run: Ctrl-C, Ctrl-Break and the console's close. The
// system calls the handler on a thread of its own.
#include "host/base/CancelSignals.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <list>
#include <string>

#include "host/base/HostError.h"
#include "host/base/Messages.h"

namespace {

// Each event is noted as the C runtime's signal for it: SIGINT, SIGBREAK, or SIGTERM for a close.
std::atomic<int> g_nArrived{0};
std::atomic<int> g_nDeferrals{0};
std::atomic<void (*)()> g_pRestore{nullptr};
// Made before any event can come, so the handler only writes them.
std::string g_strCancelled;
std::atomic<const std::string*> g_pReport{nullptr};

void WriteAllOf(DWORD which, const std::string& text) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  for (std::size_t done = 0; done < text.size();) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data() + done, DWORD(text.size() - done), &written, nullptr) || written == 0) return;
    done += written;
  }
}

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
  g_nArrived.store(signal);
  if (g_nDeferrals.load() > 0) {
    // The system ends the process once the handler of a close returns: the deferred stretch
    // undoes its work and ends the run itself meanwhile.
    if (event == CTRL_CLOSE_EVENT) Sleep(INFINITE);
    return TRUE;
  }
  if (void (*restore)() = g_pRestore.load()) restore();
  WriteAllOf(STD_ERROR_HANDLE, g_strCancelled);
  if (const std::string* report = g_pReport.load()) WriteAllOf(STD_OUTPUT_HANDLE, *report);
  ExitProcess(UINT(ExitStatus::Cancelled));
}

}  // namespace

std::string CancelSignals::CancelledMessage() { return "cancelled by a signal; nothing was written"; }

void CancelSignals::Install() {
  g_strCancelled = Messages::MessageLine(CancelledMessage());
  // Ctrl-C reaches the handler even when the process that started this one ignored it (the
  // system passes that on to its children).
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

void CancelSignals::SetTerminalRestore(void (*restore)()) { g_pRestore.store(restore); }

void CancelSignals::SetCancelReport(std::string report) {
  // Each report is kept for the rest of the run: the handler may be reading the one before.
  static std::list<std::string> reports;
  reports.push_back(std::move(report));
  g_pReport.store(&reports.back());
}

int CancelSignals::Arrived() { return g_nArrived.load(); }

const char* CancelSignals::NameOf(int signal) {
  switch (signal) {
    case SIGINT: return "Ctrl-C";
    case SIGBREAK: return "Ctrl-Break";
    case SIGTERM: return "the console's close";
    default: return "a signal";
  }
}

void CancelSignals::CancelIfArrived() {
  if (const int signal = Arrived()) {
    throw HostError(ExitStatus::Cancelled, std::string("cancelled by ") + NameOf(signal) + "; nothing was written");
  }
}

CancelSignals::Deferral::Deferral() { ++g_nDeferrals; }

CancelSignals::Deferral::~Deferral() { --g_nDeferrals; }
