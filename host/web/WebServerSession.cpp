// Serving one wizard run to a browser.
#include "host/web/WebServerSession.h"


#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>

#include "host/base/Messages.h"
#include "host/web/PageAssets.h"

namespace {

constexpr std::size_t kMaxBody = 64 * 1024;
constexpr const char* kIdleVariable = "TIDEWELL_WEB_IDLE_SECONDS";  // a test hook
constexpr const char* kFinalHeader = "X-Tidewell-Final";
// The server compresses bare "application/json" for browsers, which costs more than the
// transfer on the loopback saves; with its charset the state goes out as it is.
constexpr const char* kJson = "application/json; charset=utf-8";
// Each open page holds one event stream; more than these are refused.
constexpr int kMaxEventStreams = 16;
// An event stream says something this often, so that a page that went is noticed.
constexpr auto kEventKeepAlive = std::chrono::seconds(15);
// How long the end of the run waits for the event streams to take the end to their pages.
constexpr auto kStreamsEndDeadline = std::chrono::seconds(2);


// What the page shows when the run was cancelled for want of a heartbeat.
std::string IdleEnding() {
  return "No page was heard from for " +
         std::to_string(std::chrono::duration_cast<std::chrono::minutes>(WebServerSession::kIdleLimit).count()) +
         " minutes, so the wizard was cancelled; nothing was written.";
}

std::chrono::steady_clock::rep Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

const PageAsset* FindAsset(std::string_view path) {
  for (const PageAsset& asset : PageAssets()) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

}  // namespace

WebServerSession::WebServerSession(const WebSessionOptions& options)
    : m_options(options),
      m_pages(m_options, m_queue, m_board, [this] { return Stopped(); }, [this] { return m_bFinalSent.load(); }),
      m_lastHeartbeat(Now()) {
  m_signals.emplace();
  if (const char* idle = std::getenv(kIdleVariable)) m_idleLimit = std::chrono::seconds(std::atoi(idle));
  m_server.set_payload_max_length(kMaxBody);
  // Small answers go out at once instead of waiting for the browser's acknowledgement.
  m_server.set_tcp_nodelay(true);
  m_server.set_default_headers({
      {"Content-Security-Policy",
       "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
       "base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"Cache-Control", "no-store"},
  });
  int port = m_options.port;
  if (port == 0) {
    port = m_server.bind_to_any_port("127.0.0.1");
    if (port < 0) throw std::runtime_error("cannot listen on 127.0.0.1: no free port");
  } else if (!m_server.bind_to_port("127.0.0.1", port)) {
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + " (is the port in use?)");
  }
  m_pGuard = std::make_unique<RequestGuard>(RequestGuard::NewToken(), port);
  Route();
  m_thread = std::thread([this] {
    m_server.listen_after_bind();
    m_bListenEnded = true;
  });
  // The server can be stopped only once it runs: a run cancelled at once must not leave it.
  while (!m_server.is_running() && !m_bListenEnded) std::this_thread::sleep_for(std::chrono::microseconds(100));
  *m_options.err << Messages::MessageLine("the wizard is at " + m_pGuard->Address()) << std::flush;
  if (m_options.open) m_browser.emplace(m_pGuard->Address(), m_options.warn);
}

WebServerSession::~WebServerSession() {
  // A run that ended without concluding still tells the open pages.
  m_board.End(R"({"status":"failed","message":"The run ended before the project was written."})");
  CloseOnceStreamsEnded();
  m_server.stop();
  m_queue.Close();
  if (m_thread.joinable()) m_thread.join();
}

bool WebServerSession::Run() {
  if (!m_signals) m_signals.emplace();
  const bool confirmed = m_pages.Run();
  // Writing the project defers signals on its own.
  m_signals.reset();
  return confirmed;
}

void WebServerSession::Conclude(Ending ending, const std::string& text) {
  if (!m_signals) m_signals.emplace();
  m_pages.Conclude(ending, ending == Ending::Cancelled && m_bIdle ? IdleEnding() : text);
  CloseOnceStreamsEnded();
}

void WebServerSession::CloseOnceStreamsEnded() {
  // The end goes out on every open event stream, which then ends; a page that reads no more
  // holds the close up for a moment at most.
  const auto deadline = std::chrono::steady_clock::now() + kStreamsEndDeadline;
  while (m_nEventStreams > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m_server.CloseConnections();
}

bool WebServerSession::Stopped() {
  if (CancelSignals::Arrived() != 0) return true;
  const auto idle = std::chrono::steady_clock::duration(Now() - m_lastHeartbeat.load());
  m_bIdle = idle > m_idleLimit;
  return m_bIdle;
}

void WebServerSession::Route() {
  m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    const bool stateChange = request.method != "GET" && request.method != "HEAD";
    if (!m_pGuard->Allows(request.get_header_value("Host"), request.get_header_value("Origin"),
                          request.get_header_value(RequestGuard::kTokenHeader), request.path.starts_with("/api/"),
                          stateChange)) {
      response.status = 403;
      response.set_content("refused\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    m_lastHeartbeat = Now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  const auto submit = [this](const httplib::Request& request, httplib::Response& response) {
    const WebReply reply = m_queue.Submit(WebRequest{request.method, request.path, request.body});
    response.status = reply.status;
    if (reply.final) response.set_header(kFinalHeader, "1");
    response.set_content(reply.body, kJson);
  };
  m_server.Get("/api/state", submit);
  m_server.Get("/api/preview", submit);
  m_server.Post("/api/action", submit);
  const auto nothing = [](const httplib::Request&, httplib::Response& response) { response.status = 204; };
  m_server.Post("/api/heartbeat", nothing);
  // The page has no icon; the browser asks for one all the same.
  m_server.Get("/favicon.ico", nothing);
  RouteEvents();
  m_server.Get(R"(/([a-z]+\.(html|css|js))?)", [](const httplib::Request& request, httplib::Response& response) {
    const PageAsset* asset = FindAsset(request.path == "/" ? "/index.html" : request.path);
    if (asset == nullptr) {
      response.status = 404;
      return;
    }
    response.set_content(asset->bytes.data(), asset->bytes.size(), std::string(asset->contentType).c_str());
  });
  m_server.set_logger([this](const httplib::Request&, const httplib::Response& response) {
    if (response.has_header(kFinalHeader)) m_bFinalSent = true;
  });
}

// Server-sent events: "version" with each new version of the state, then "end" with the final
// state, after which the stream ends.
void WebServerSession::RouteEvents() {
  m_server.Get("/api/events", [this](const httplib::Request&, httplib::Response& response) {
    if (++m_nEventStreams > kMaxEventStreams) {
      --m_nEventStreams;
      response.status = 503;
      response.set_content(R"({"error":"too many pages are open"})", kJson);
      return;
    }
    response.set_header("X-Accel-Buffering", "no");
    auto seen = std::make_shared<long>(-1);
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, seen](std::size_t, httplib::DataSink& sink) {
          const VersionBoard::News news = m_board.Await(*seen, kEventKeepAlive);
          std::string event;
          if (news.ended) {
            event = "event: end\ndata: " + news.final + "\n\n";
          } else if (news.version != *seen) {
            *seen = news.version;
            event = "event: version\ndata: " + std::to_string(news.version) + "\n\n";
          } else {
            event = ": still here\n\n";
          }
          if (!sink.write(event.data(), event.size())) return false;
          if (news.ended) sink.done();
          return true;
        },
        [this](bool) { --m_nEventStreams; });
  });
}
