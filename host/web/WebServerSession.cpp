// Serving one wizard run to a browser.
#include "host/web/WebServerSession.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "host/base/Messages.h"
#include "host/base/TestStop.h"
#include "host/web/PageAssets.h"

namespace {

constexpr const char* kIdleVariable = "TIDEWELL_WEB_IDLE_SECONDS";  // a test hook
constexpr const char* kHintVariable = "TIDEWELL_WEB_HINT_SECONDS";  // a test hook
// A test hook: the run stops itself once the address is out (TestStop.h), so that a signal
// arrives before the pages are served.
constexpr const char* kStopAfterAddressVariable = "TIDEWELL_TEST_STOP_AFTER_ADDRESS";
// The server compresses nothing; the charset keeps browsers from guessing.
constexpr const char* kJson = "application/json; charset=utf-8";
// An event stream says something this often, so that a page that went is noticed.
constexpr auto kEventKeepAlive = std::chrono::seconds(15);
// How long the end of the run waits for the event streams to take the end to their pages.
constexpr auto kStreamsEndDeadline = std::chrono::seconds(2);
constexpr std::string_view kApi = "/api/";

std::string Minutes(std::chrono::seconds limit) {
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(limit).count();
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

// Why the run was cancelled for want of a heartbeat, as the terminal and the page say it.
std::string IdleReason() { return "no page was heard from for " + Minutes(WebServerSession::kIdleLimit); }

std::string IdleEnding() { return "No page was heard from for " + Minutes(WebServerSession::kIdleLimit) +
                                  ", so the wizard was cancelled; nothing was written."; }

std::chrono::steady_clock::rep Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

std::chrono::seconds SecondsFrom(const char* variable, std::chrono::seconds otherwise) {
  const char* value = std::getenv(variable);
  return value != nullptr ? std::chrono::seconds(std::atoi(value)) : otherwise;
}

const PageAsset* FindAsset(std::string_view path) {
  for (const PageAsset& asset : PageAssets()) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

HttpAnswer JsonAnswer(unsigned status, std::string body) { return HttpAnswer{status, kJson, std::move(body), {}, false}; }

HttpAnswer ErrorAnswer(unsigned status, const std::string& message) {
  return JsonAnswer(status, nlohmann::json{{"error", message}}.dump());
}

}  // namespace

ErrorOr<std::unique_ptr<WebSession>> WebServerSession::Start(const WebSessionOptions& options) {
  std::unique_ptr<WebServerSession> session(new WebServerSession(options));
  const std::string token = TRY(RequestGuard::NewToken());
  HttpServerOptions server;
  server.port = options.port;
  server.tokenField = RequestGuard::kTokenHeader;
  server.headers = {
      {"Content-Security-Policy",
       "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
       "base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"Cache-Control", "no-store"},
  };
  // The guard is made once the port is known; until then no request is taken.
  WebServerSession* self = session.get();
  server.trusted = [self](const HttpRequest& request) { return self->m_pGuard && self->m_pGuard->ShowsToken(request.token); };
  server.handle = [self](HttpRequest request, HttpReply reply) { self->Handle(std::move(request), std::move(reply)); };
  server.finalSent = [self] { self->m_bFinalSent = true; };
  server.streamIdleText = ": still here\n\n";
  server.streamIdleEvery = kEventKeepAlive;
  std::unique_ptr<HttpServer> listening = TRY(HttpServer::Listen(std::move(server)));
  session->m_pGuard = std::make_unique<RequestGuard>(token, listening->Port());
  session->m_pServer = std::move(listening);
  session->m_pServer->Serve();
  *options.err << Messages::MessageLine("the wizard is at " + session->m_pGuard->Address()) << std::flush;
  if (TestStopAsked(kStopAfterAddressVariable)) StopForTest();
  if (options.open) session->m_browser.emplace(session->m_pGuard->Address(), options.warn);
  return std::unique_ptr<WebSession>(std::move(session));
}

WebServerSession::WebServerSession(const WebSessionOptions& options)
    : m_options(options),
      m_lastHeartbeat(Now()),
      m_pages(m_options, m_queue, m_board, [this] { return Stopped(); }, [this] { return m_bFinalSent.load(); }) {
  m_signals.emplace();
  m_held.emplace();
  m_idleLimit = SecondsFrom(kIdleVariable, kIdleLimit);
  m_hintAfter = SecondsFrom(kHintVariable, kNoPageHint);
}

WebServerSession::~WebServerSession() {
  // A run that ended without concluding still tells the open pages.
  m_board.End(R"({"status":"failed","message":"The run ended before the project was written."})");
  if (m_pServer) CloseOnceStreamsEnded();
  m_queue.Close();
  m_pServer.reset();
}

bool WebServerSession::Run() {
  HoldSignals();
  const bool confirmed = m_pages.Run();
  if (m_bIdle) *m_options.err << Messages::MessageLine(IdleReason()) << std::flush;
  // Writing the project defers signals on its own.
  m_held.reset();
  m_signals.reset();
  return confirmed;
}

void WebServerSession::Conclude(Ending ending, const std::string& text) {
  HoldSignals();
  m_pages.Conclude(ending, ending == Ending::Cancelled && m_bIdle ? IdleEnding() : text);
  CloseOnceStreamsEnded();
}

void WebServerSession::CloseOnceStreamsEnded() {
  // The end goes out on every open event stream, which then ends; a page that reads no more
  // holds the close up for a moment at most.
  const auto deadline = std::chrono::steady_clock::now() + kStreamsEndDeadline;
  while (m_board.OpenStreams() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m_pServer->CloseConnections();
}

void WebServerSession::HoldSignals() {
  if (!m_signals) m_signals.emplace();
  if (!m_held) m_held.emplace();
}

bool WebServerSession::Stopped() {
  if (CancelSignals::Poll() != 0) return true;
  if (m_browser && !m_bPageHeard) m_browser->Watch();
  const auto silence = std::chrono::steady_clock::duration(Now() - m_lastHeartbeat.load());
  if (silence < m_hintAfter) {
    m_bHintShown = false;
  } else if (!m_bHintShown) {
    m_bHintShown = true;
    *m_options.err << Messages::MessageLine("no page has been heard from for a while; to go on, open " +
                                            m_pGuard->Address() + " (the wizard is cancelled after " +
                                            Minutes(kIdleLimit) + " without a page)")
                   << std::flush;
  }
  m_bIdle = silence > m_idleLimit;
  return m_bIdle;
}

void WebServerSession::Handle(HttpRequest request, HttpReply reply) {
  const bool api = request.path.starts_with(kApi);
  const bool get = request.method == "GET" || request.method == "HEAD";
  if (!m_pGuard->Allows(request.host, request.origin, request.token, api, !get)) {
    if (!api) return reply.Send(HttpAnswer{403, "text/plain; charset=utf-8", "refused\n", {}, false});
    return reply.Send(ErrorAnswer(403, request.token.empty()
                                           ? "this page has no token: open the address tidewell printed on the terminal"
                                           : "refused"));
  }
  // Only the page's own requests keep the run alive.
  if (api) {
    m_lastHeartbeat = Now();
    m_bPageHeard = true;
  }
  const auto route = [&](bool wantsGet) {
    if (get == wantsGet) return true;
    reply.Send(ErrorAnswer(405, "not allowed on " + request.path));
    return false;
  };
  if (request.path == "/api/state" || request.path == "/api/preview" || request.path == "/api/action") {
    if (!route(request.path != "/api/action")) return;
    m_queue.Submit(WebRequest{get ? "GET" : "POST", request.path, request.query, std::move(request.body)},
                   [reply](WebReply answer) {
                     HttpAnswer sent = JsonAnswer(static_cast<unsigned>(answer.status), std::move(answer.body));
                     sent.final = answer.final;
                     reply.Send(std::move(sent));
                   });
    return;
  }
  if (request.path == "/api/heartbeat") {
    if (route(false)) reply.Send(HttpAnswer{204, "", "", {}, false});
    return;
  }
  if (request.path == "/api/events") {
    if (!route(true)) return;
    if (!m_board.Open(reply)) {
      reply.Send(ErrorAnswer(503, "more than " + std::to_string(VersionBoard::kMaxStreams) +
                                      " pages of this run are open: close one and load this page again"));
    }
    return;
  }
  if (route(true)) ServeAsset(request, reply);
}

void WebServerSession::ServeAsset(const HttpRequest& request, const HttpReply& reply) {
  // The page has no icon; the browser asks for one all the same.
  if (request.path == "/favicon.ico") return reply.Send(HttpAnswer{204, "", "", {}, false});
  const PageAsset* asset = FindAsset(request.path == "/" ? "/index.html" : request.path);
  if (asset == nullptr) return reply.Send(HttpAnswer{404, "text/plain; charset=utf-8", "not found\n", {}, false});
  reply.Send(HttpAnswer{200, std::string(asset->contentType), std::string(asset->bytes), {}, false});
}
