// The part of the cancel handling that both systems share: what a handler notes, the deferred
// stretches, and what a run is told when it ends. Install and NameOf are the system's
// (CancelEvents.cpp, windows/CancelEvents.cpp).
#include "host/base/CancelSignals.h"

#include <atomic>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "host/base/CancelEvents.h"
#include "host/base/HostError.h"
#include "host/base/Messages.h"

namespace {

std::atomic<int> g_nArrived{0};
std::atomic<int> g_nDeferrals{0};
std::atomic<bool> g_bCommitted{false};
std::atomic<void (*)()> g_pRestore{nullptr};
// Made before any event can come, so the handler only writes them: a text for each signal.
using SignalTexts = std::vector<std::pair<int, std::string>>;
SignalTexts g_cancelled;
std::atomic<const SignalTexts*> g_pReports{nullptr};

const std::string* TextOf(const SignalTexts& texts, int signal) {
  for (const auto& [noted, text] : texts) {
    if (noted == signal) return &text;
  }
  return nullptr;
}

}  // namespace

bool NoteCancelEvent(int signal, void (*writeError)(const std::string&), void (*writeOutput)(const std::string&)) {
  g_nArrived.store(signal);
  if (g_nDeferrals.load() > 0 || g_bCommitted.load()) return false;
  if (void (*restore)() = g_pRestore.load()) restore();
  if (const std::string* message = TextOf(g_cancelled, signal)) writeError(*message);
  if (const SignalTexts* reports = g_pReports.load()) {
    if (const std::string* report = TextOf(*reports, signal)) writeOutput(*report);
  }
  return true;
}

void PrepareCancelMessage() {
  g_cancelled.clear();
  for (const int signal : CancelEventSignals()) {
    g_cancelled.emplace_back(signal, Messages::MessageLine(CancelSignals::CancelledMessage(signal)));
  }
}

std::string CancelSignals::CancelledMessage(int signal) {
  return std::string("cancelled by ") + HandlerEventName(signal) + "; nothing was written";
}

void CancelSignals::SetTerminalRestore(void (*restore)()) { g_pRestore.store(restore); }

void CancelSignals::SetCancelReport(const std::function<std::string(const std::string& message)>& reportOf) {
  // Each set of reports is kept for the rest of the run: the handler may be reading the one before.
  static std::list<SignalTexts> sets;
  SignalTexts& reports = sets.emplace_back();
  for (const int signal : CancelEventSignals()) reports.emplace_back(signal, reportOf(CancelledMessage(signal)));
  g_pReports.store(&reports);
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
