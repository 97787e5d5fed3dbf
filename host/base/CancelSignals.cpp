// The signal handlers of a run.
#include "host/base/CancelSignals.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <list>
#include <string>

#include "host/base/HostError.h"
#include "host/base/Messages.h"

namespace {

volatile std::sig_atomic_t g_nArrived = 0;
std::atomic<int> g_nDeferrals{0};
std::atomic<void (*)()> g_pRestore{nullptr};
// Made before any signal can come, so the handler only writes them.
std::string g_strCancelled;
std::atomic<const std::string*> g_pReport{nullptr};

void WriteAllOf(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0 && errno != EINTR) return;
    if (n > 0) done += std::size_t(n);
  }
}

void OnSignal(int signal) {
  const int saved = errno;
  g_nArrived = signal;
  if (g_nDeferrals.load() > 0) {
    errno = saved;
    return;
  }
  if (void (*restore)() = g_pRestore.load()) restore();
  WriteAllOf(STDERR_FILENO, g_strCancelled);
  if (const std::string* report = g_pReport.load()) WriteAllOf(STDOUT_FILENO, *report);
  _exit(int(ExitStatus::Cancelled));
}

}  // namespace

std::string CancelSignals::CancelledMessage() { return "cancelled by a signal; nothing was written"; }

void CancelSignals::Install() {
  g_strCancelled = Messages::MessageLine(CancelledMessage());
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked write or read returns, so a deferred stretch gets to check.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void CancelSignals::SetTerminalRestore(void (*restore)()) { g_pRestore.store(restore); }

void CancelSignals::SetCancelReport(std::string report) {
  // Each report is kept for the rest of the run: the handler may be reading the one before.
  static std::list<std::string> reports;
  reports.push_back(std::move(report));
  g_pReport.store(&reports.back());
}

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
