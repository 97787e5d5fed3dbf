// The signal handlers of a run: SIGINT, SIGTERM and SIGHUP cancel it, SIGPIPE is ignored; and
// the stretches where a polling loop takes them itself.
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "host/base/CancelEvents.h"
#include "host/base/CancelSignals.h"
#include "host/base/ExitStatus.h"

namespace {

constexpr int kCancelSignals[] = {SIGINT, SIGTERM, SIGHUP};

void WriteAllOf(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0 && errno != EINTR) return;
    if (n > 0) done += std::size_t(n);
  }
}

void WriteError(const std::string& text) { WriteAllOf(STDERR_FILENO, text); }

void WriteOutput(const std::string& text) { WriteAllOf(STDOUT_FILENO, text); }

void OnSignal(int signal) {
  const int saved = errno;
  if (NoteCancelEvent(signal, WriteError, WriteOutput)) _exit(int(ExitStatus::Cancelled));
  errno = saved;
}

sigset_t CancelSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kCancelSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

void CancelSignals::Install() {
  PrepareCancelMessage();
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked write or read returns, so a deferred stretch gets to check.
  for (const int signal : kCancelSignals) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

std::span<const int> CancelEventSignals() { return kCancelSignals; }

// The message is made before the signal is known to the reader: a signal.
const char* HandlerEventName(int) { return "a signal"; }

CancelSignals::Held::Held() {
  const sigset_t set = CancelSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

CancelSignals::Held::~Held() {
  Poll();
  const sigset_t set = CancelSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int CancelSignals::Poll() {
  const sigset_t set = CancelSet();
  const timespec now{};
  // Each one as the handler takes it.
  for (int signal = 0; (signal = sigtimedwait(&set, nullptr, &now)) > 0 || errno == EINTR;) {
    if (signal > 0) OnSignal(signal);
  }
  return Arrived();
}

const char* CancelSignals::NameOf(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}
