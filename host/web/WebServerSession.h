// One wizard run served to a browser: the HTTP server on the loopback address, whose threads
// hand every request of the model to the user-interface thread.
#pragma once


#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "host/base/CancelSignals.h"
#include "host/web/BoundedServer.h"
#include "host/web/BrowserLauncher.h"
#include "host/web/RequestGuard.h"
#include "host/web/RequestQueue.h"
#include "host/web/VersionBoard.h"
#include "host/web/WebSession.h"
#include "host/web/WizardPages.h"

class WebServerSession : public WebSession {
 public:
  // Starts the server and prints the address; throws std::runtime_error when it cannot listen.
  explicit WebServerSession(const WebSessionOptions& options);
  ~WebServerSession() override;

  bool Run() override;
  void Conclude(Ending ending, const std::string& text) override;

  // Without a heartbeat for this long the run is cancelled.
  static constexpr std::chrono::seconds kIdleLimit{600};

 private:
  void Route();
  void RouteEvents();
  // Closes the connections once every event stream has sent the end (or after a short wait).
  void CloseOnceStreamsEnded();
  bool Stopped();

  WebSessionOptions m_options;
  // From the address shown until the run is decided, a signal is only noted by the program's
  // handler, and cancels the run as the pages' Cancel does.
  std::optional<CancelSignals::Deferral> m_signals;
  BoundedServer m_server;
  std::unique_ptr<RequestGuard> m_pGuard;
  RequestQueue m_queue;
  VersionBoard m_board;
  WizardPages m_pages;
  std::thread m_thread;
  std::chrono::seconds m_idleLimit = kIdleLimit;
  std::atomic<std::chrono::steady_clock::rep> m_lastHeartbeat;
  std::atomic<bool> m_bFinalSent{false};
  std::atomic<bool> m_bListenEnded{false};
  std::atomic<int> m_nEventStreams{0};
  bool m_bIdle = false;  // the run was cancelled for want of a heartbeat
  std::optional<BrowserLauncher> m_browser;
};
