// Serving one wizard run to a browser.
#include "host/web/WebServerSession.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>

#include "host/base/Messages.h"
#include "host/base/ProgramOnPath.h"
#include "host/web/PageAssets.h"

extern char** environ;

namespace {

constexpr std::size_t kMaxBody = 64 * 1024;
constexpr const char* kIdleVariable = "TIDEWELL_WEB_IDLE_SECONDS";  // a test hook
constexpr const char* kFinalHeader = "X-Tidewell-Final";
// The server compresses bare "application/json" for browsers, which costs more than the
// transfer on the loopback saves; with its charset the state goes out as it is.
constexpr const char* kJson = "application/json; charset=utf-8";


std::chrono::steady_clock::rep Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

std::string_view PathVariable() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "";
}

const PageAsset* FindAsset(std::string_view path) {
  for (const PageAsset& asset : PageAssets()) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

}  // namespace

WebServerSession::WebServerSession(const WebSessionOptions& options)
    : m_options(options),
      m_pages(m_options, m_queue, [this] { return Stopped(); }, [this] { return m_bFinalSent.load(); }),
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
  if (m_options.open) OpenBrowser();
}

WebServerSession::~WebServerSession() {
  m_server.stop();
  m_queue.Close();
  if (m_thread.joinable()) m_thread.join();
  if (m_browser > 0) waitpid(m_browser, nullptr, WNOHANG);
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
  m_pages.Conclude(ending, text);
}

bool WebServerSession::Stopped() const {
  if (CancelSignals::Arrived() != 0) return true;
  const auto idle = std::chrono::steady_clock::duration(Now() - m_lastHeartbeat.load());
  return idle > m_idleLimit;
}

void WebServerSession::Route() {
  m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    const bool stateChange = request.method != "GET" && request.method != "HEAD";
    const std::string urlToken = request.path == "/" ? request.get_param_value("token") : std::string();
    const RequestGuard::Verdict verdict =
        m_pGuard->Check(request.get_header_value("Host"), request.get_header_value("Origin"),
                        request.get_header_value("Cookie"), urlToken, stateChange);
    if (verdict == RequestGuard::Verdict::Refused) {
      response.status = 403;
      response.set_content("refused\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (verdict == RequestGuard::Verdict::TokenInUrl) {
      // The token moves into the cookie and out of the address bar.
      response.status = 303;
      response.set_header("Set-Cookie", m_pGuard->SetCookie());
      response.set_header("Location", "/");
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
  m_server.Post("/api/action", submit);
  const auto nothing = [](const httplib::Request&, httplib::Response& response) { response.status = 204; };
  m_server.Post("/api/heartbeat", nothing);
  // The page has no icon; the browser asks for one all the same.
  m_server.Get("/favicon.ico", nothing);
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

void WebServerSession::OpenBrowser() {
  std::string program;
  if (const char* browser = std::getenv("BROWSER"); browser != nullptr && *browser != '\0') {
    program = std::string(browser).substr(0, std::string(browser).find(':'));
  } else if ((std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) &&
             ProgramOnPath("xdg-open", PathVariable())) {
    program = "xdg-open";
  } else {
    return;
  }
  const std::string address = m_pGuard->Address();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  for (int fd = 0; fd <= 2; ++fd) {
    posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
  if (posix_spawnp(&m_browser, program.c_str(), &files, nullptr, argv, environ) != 0) {
    m_browser = -1;
    m_options.warn("could not start " + program + "; open the address above yourself");
  }
  posix_spawn_file_actions_destroy(&files);
}
