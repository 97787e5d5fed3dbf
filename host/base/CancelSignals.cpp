// The signal handlers of a run.
#include "host/base/CancelSignals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>

#include "host/base/HostError.h"

namespace {

volatile std::sig_atomic_t g_nArrived = 0;
std::atomic<int> g_nDeferrals{0};
std::atomic<void (*)()> g_pRestore{nullptr};

constexpr char kCancelled[] = "tidewell: cancelled by a signal; nothing was written\n";

void OnSignal(int signal) {
  g_nArrived = signal;
  if (g_nDeferrals.load() > 0) return;
  if (void (*restore)() = g_pRestore.load()) restore();
  const ssize_t ignored = write(STDERR_FILENO, kCancelled, sizeof kCancelled - 1);
  static_cast<void>(ignored);
  _exit(int(ExitStatus::Cancelled));
}

}  // namespace

void CancelSignals::Install() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked write or read returns, so a deferred stretch gets to check.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void CancelSignals::SetTerminalRestore(void (*restore)()) { g_pRestore.store(restore); }

int CancelSignals::Arrived() { return g_nArrived; }

const char* CancelSignals::NameOf(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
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
