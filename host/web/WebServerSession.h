// One wizard run served to a browser: the HTTP server on the loopback address, whose thread
// hands every request of the model to the user-interface thread.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

#include "host/base/CancelSignals.h"
#include "host/base/Failure.h"
#include "host/web/BrowserLauncher.h"
#include "host/web/HttpServer.h"
#include "host/web/RequestGuard.h"
#include "host/web/RequestQueue.h"
#include "host/web/VersionBoard.h"
#include "host/web/WebSession.h"
#include "host/web/WizardPages.h"

class WebServerSession : public WebSession {
 public:
  // Starts the server and prints the address; fails when it cannot listen or make a token.
  static ErrorOr<std::unique_ptr<WebSession>> Start(const WebSessionOptions& options);
  ~WebServerSession() override;

  bool Run() override;
  void Conclude(Ending ending, const std::string& text) override;

  // Without a heartbeat for this long the run is cancelled.
  static constexpr std::chrono::seconds kIdleLimit{600};
  // Without a page for this long the terminal says how to open one.
  static constexpr std::chrono::seconds kNoPageHint{60};

 private:
  explicit WebServerSession(const WebSessionOptions& options);
  // On the server's thread.
  void Handle(HttpRequest request, HttpReply reply);
  static void ServeAsset(const HttpRequest& request, const HttpReply& reply);
  // Closes the connections once every event stream has sent the end (or after a short wait).
  void CloseOnceStreamsEnded();
  // On the user-interface thread, between requests: true ends the run (a signal, no heartbeat).
  bool Stopped();
  void HoldSignals();  // defers and holds signals, unless they are already

  WebSessionOptions m_options;
  // From the address shown until the run is decided, a signal is only noted, and cancels the run
  // as the pages' Cancel does. It is held for the loop that serves the pages, which polls for it
  // between requests; the server's thread, started meanwhile, holds it too.
  std::optional<CancelSignals::Deferral> m_signals;
  std::optional<CancelSignals::Held> m_held;  // ends before m_signals: what it notes stays deferred
  RequestQueue m_queue;
  VersionBoard m_board;
  std::unique_ptr<RequestGuard> m_pGuard;
  std::chrono::seconds m_idleLimit = kIdleLimit;
  std::chrono::seconds m_hintAfter = kNoPageHint;  // silence before the terminal says how to open a page
  std::atomic<std::chrono::steady_clock::rep> m_lastHeartbeat;
  std::atomic<bool> m_bFinalSent{false};
  std::atomic<bool> m_bPageHeard{false};  // a page's own request came: the browser has started
  bool m_bIdle = false;         // the run was cancelled for want of a heartbeat
  bool m_bHintShown = false;    // the terminal was told how to open a page in this silence
  WizardPages m_pages;
  std::unique_ptr<HttpServer> m_pServer;  // after what its thread uses, so that it stops first
  std::optional<BrowserLauncher> m_browser;
};
