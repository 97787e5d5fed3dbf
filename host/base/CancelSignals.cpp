// The part of the cancel handling that both systems share: what a handler notes, the deferred
// stretches, and what a run is told when it ends. Install and NameOf are the system's
// (CancelEvents.cpp, windows/CancelEvents.cpp).
#include "host/base/CancelSignals.h"

#include <atomic>
#include <list>
#include <string>

#include "host/base/CancelEvents.h"
#include "host/base/HostError.h"
#include "host/base/Messages.h"

namespace {

std::atomic<int> g_nArrived{0};
std::atomic<int> g_nDeferrals{0};
std::atomic<bool> g_bCommitted{false};
std::atomic<void (*)()> g_pRestore{nullptr};
// Made before any event can come, so the handler only writes them.
std::string g_strCancelled;
std::atomic<const std::string*> g_pReport{nullptr};

}  // namespace

bool NoteCancelEvent(int signal, void (*writeError)(const std::string&), void (*writeOutput)(const std::string&)) {
  g_nArrived.store(signal);
  if (g_nDeferrals.load() > 0 || g_bCommitted.load()) return false;
  if (void (*restore)() = g_pRestore.load()) restore();
  writeError(g_strCancelled);
  if (const std::string* report = g_pReport.load()) writeOutput(*report);
  return true;
}

void PrepareCancelMessage() { g_strCancelled = Messages::MessageLine(CancelSignals::CancelledMessage()); }

std::string CancelSignals::CancelledMessage() { return "cancelled by a signal; nothing was written"; }

void CancelSignals::SetTerminalRestore(void (*restore)()) { g_pRestore.store(restore); }

void CancelSignals::SetCancelReport(std::string report) {
  // Each report is kept for the rest of the run: the handler may be reading the one before.
  static std::list<std::string> reports;
  reports.push_back(std::move(report));
  g_pReport.store(&reports.back());
}

int CancelSignals::Arrived() { return g_nArrived.load(); }

void CancelSignals::CancelIfArrived() {
  if (const int signal = Arrived()) {
    throw HostError(ExitStatus::Cancelled, std::string("cancelled by ") + NameOf(signal) + "; nothing was written");
  }
}

void CancelSignals::Committed() { g_bCommitted.store(true); }

bool CancelSignals::IsCommitted() { return g_bCommitted.load(); }

CancelSignals::Deferral::Deferral() { ++g_nDeferrals; }

CancelSignals::Deferral::~Deferral() { --g_nDeferrals; }
