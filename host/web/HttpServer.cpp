// The web pages' server: connections read byte by byte into Beast's parser on one I/O thread.
#include "host/web/HttpServer.h"

// Asio needs <utility> before it under GCC 12 in C++20.
#include <utility>

#include <boost/asio/detail/signal_blocker.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "host/web/StrictRequest.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Serves HTTP on the loopback address with one I/O thread that owns the acceptor, the connections
// and their timers, so connection state needs no lock. A connection goes from reading to answering
// and then either reads again, turns into a chunked stream or closes. Requests go to a handler,
// which answers through a reply object; answers and stream text from other threads are posted to
// the I/O thread through a shared outlet that is emptied at shutdown. Each reply carries its
// request's number, so a late one cannot answer a later request. Connections start in a bounded
// pool of strangers and leave it once a request is found trusted.
constexpr std::size_t kReadChunk = 4096;
// One read chunk beyond the largest head, so the parser can report an oversized head before the
// buffer is full.
constexpr std::size_t kMaxBuffered = StrictRequest::kMaxHeadBytes + kReadChunk;
constexpr std::size_t kMaxLinger = 4 * HttpServer::kMaxBody;  // bytes read and dropped after a refusal
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);  // after the system ran out of descriptors
const std::string kKeepAlive = "timeout=" + std::to_string(HttpServer::kRequestDeadline.count());

std::string Text(beast::string_view text) { return std::string(text.data(), text.size()); }

// One chunk of a chunked answer.
std::string Chunk(const std::string& text) {
  // Room for 16 hex digits of a 64-bit size, the line break and the final zero: 19 characters. A
  // text of 30 bytes gets the size line `1e`.
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", text.size());
  return size + text + "\r\n";
}

}  // namespace

// Where answers from other threads are posted; empty once the server stops.
struct Outlet {
  std::mutex mutex;
  asio::io_context* io = nullptr;

  template <typename Work>
  void Post(Work work) {
    // The lock is held across the post, so Stop cannot empty the outlet between the test and the
    // use. Posting only queues the work, so the work never runs under this lock.
    std::lock_guard lock(mutex);
    if (io != nullptr) asio::post(*io, std::move(work));
  }
};

class Connection;

// Shared by the copies of a reply. The connection is held weakly, so a handler that keeps its
// reply for long does not keep a closed connection alive.
struct HttpReply::Target {
  std::shared_ptr<Outlet> outlet;
  std::weak_ptr<Connection> connection;
  unsigned long request = 0;  // the connection's request this answers
  std::atomic<bool> answered{false};
};

class HttpServer::Impl {
 public:
  explicit Impl(HttpServerOptions options) : m_options(std::move(options)), m_acceptor(m_io) {}

  ErrorOr<int> Listen();
  // The first accept is queued before the thread starts, because run returns at once on a context
  // that has no work.
  void Start() {
    m_pOutlet->io = &m_io;
    Accept();
    // The server's thread takes no signal: they reach the user-interface thread, which polls
    // for them (a thread blocked in epoll_wait may never run a handler under ThreadSanitizer).
    // Asio's own blocker, which does nothing on Windows.
    const boost::asio::detail::signal_blocker blocker;
    m_thread = std::thread([this] { m_io.run(); });
  }
  void Stop();
  void CloseConnections() {
    m_pOutlet->Post([this] { CloseIdle(); });
  }

  // On the I/O thread.
  const HttpServerOptions& Options() const { return m_options; }
  const std::shared_ptr<Outlet>& GetOutlet() const { return m_pOutlet; }
  bool Closing() const { return m_bClosing; }
  void Trust(const std::shared_ptr<Connection>& connection);
  void Forget(Connection& connection);
  asio::io_context& Io() { return m_io; }

 private:
  void Accept();
  void Admit(tcp::socket socket);
  void CloseIdle();

  HttpServerOptions m_options;
  // Declared before the acceptor, the timers and the connection lists, which are built on it and
  // so must be destroyed before it.
  asio::io_context m_io;
  tcp::acceptor m_acceptor;
  asio::steady_timer m_acceptRetry{m_io};
  std::shared_ptr<Outlet> m_pOutlet = std::make_shared<Outlet>();
  std::list<std::shared_ptr<Connection>> m_strangers;  // have not shown the token
  std::list<std::shared_ptr<Connection>> m_trusted;
  // A plain bool is enough: it is read and written only on the I/O thread, as CloseConnections
  // goes through the outlet.
  bool m_bClosing = false;
  std::thread m_thread;
};

// One connection, on the I/O thread: reads a request, hands it on, writes the answer, again.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  enum class State { Reading, Answering, Streaming, Closed };

  Connection(HttpServer::Impl& server, tcp::socket socket)
      : m_server(server), m_socket(std::move(socket)), m_deadline(server.Io()), m_idle(server.Io()) {}

  void Start() { ReadRequest(); }
  void Close();
  State GetState() const { return m_state; }
  Clock::time_point LastHeard() const { return m_lastHeard; }
  bool Trusted() const { return m_bTrusted; }
  // The connection's own position in the server's list, which lets Trust and Forget work without a
  // search.
  std::list<std::shared_ptr<Connection>>::iterator& Place() { return m_place; }

  void Answer(unsigned long request, HttpAnswer answer);
  void StreamWrite(std::string text);
  void StreamEnd();
  void OpenStream(unsigned long request, const std::string& contentType, std::function<void()> closed);

 private:
  void ReadRequest();
  void Parse();
  void ReadMore();
  void Dispatch();
  void Refuse(unsigned status, const std::string& reason);
  void Arm(std::chrono::seconds limit);
  bool HasBody() const { return m_parser->chunked() || m_parser->content_length().value_or(0) > 0; }
  template <typename Body>
  void Decorate(http::response<Body>& response, const std::string& contentType) const;
  void WriteNextChunk();
  // After a refusal: the sending side closed, what still comes is read and dropped for a moment,
  // so that the peer reads the refusal instead of a reset.
  void Linger(std::size_t left);
  void ArmIdle();
  void WatchPeer();

  HttpServer::Impl& m_server;
  tcp::socket m_socket;
  asio::steady_timer m_deadline;
  asio::steady_timer m_idle;  // a stream's silence
  beast::flat_buffer m_buffer{kMaxBuffered};
  std::optional<http::request_parser<http::string_body>> m_parser;
  bool m_bHeadChecked = false;
  State m_state = State::Reading;
  Clock::time_point m_lastHeard = Clock::now();
  bool m_bTrusted = false;
  bool m_bHead = false;
  bool m_bKeepAlive = false;
  bool m_bRefused = false;
  unsigned m_nVersion = 11;
  unsigned long m_nRequest = 0;
  std::list<std::shared_ptr<Connection>>::iterator m_place;
  // A stream's chunks not yet written; `m_bStreamEnded` once the last one is queued.
  std::deque<std::string> m_chunks;
  bool m_bWriting = false;
  bool m_bStreamEnded = false;
  bool m_bStreamSaid = false;  // something went out since the idle timer was armed
  std::function<void()> m_streamClosed;
  std::shared_ptr<void> m_pWriting;  // what the write under way reads from
};

// --- the connection -------------------------------------------------------------------------

void Connection::ReadRequest() {
  m_state = State::Reading;
  m_parser.emplace();
  m_parser->header_limit(StrictRequest::kMaxHeadBytes);
  m_parser->body_limit(HttpServer::kMaxBody);
  // Lets one put go on from the head into the body instead of stopping after the head.
  m_parser->eager(true);
  m_bHeadChecked = false;
  ++m_nRequest;
  // Armed once for the request and not renewed by ReadMore, so sending a byte now and then does
  // not extend the time.
  Arm(HttpServer::kRequestDeadline);
  if (m_server.Closing() && m_buffer.size() == 0) {
    Close();
    return;
  }
  Parse();
}

// Feeds the buffered bytes to the parser until the request is complete, refused or in need of
// more. Bytes after a complete request stay in the buffer for the next ReadRequest.
void Connection::Parse() {
  while (m_buffer.size() > 0) {
    beast::error_code error;
    const std::size_t used = m_parser->put(m_buffer.data(), error);
    m_buffer.consume(used);
    if (error == http::error::need_more) break;
    if (error == http::error::body_limit) return Refuse(413, "the body is larger than the server takes");
    if (error == http::error::header_limit) return Refuse(431, "the request's head is too large");
    if (error) return Refuse(400, "the request cannot be read: " + error.message());
    // The head is checked once, as soon as it is complete, and before Dispatch, so no request
    // reaches the handler unchecked.
    if (m_parser->is_header_done() && !m_bHeadChecked) {
      m_bHeadChecked = true;
      if (auto refusal = StrictRequest::Check(m_parser->get().base(), HasBody())) {
        return Refuse(refusal->status, refusal->reason);
      }
    }
    if (m_parser->is_done()) return Dispatch();
    // No progress without an error would repeat for ever on the same bytes; more input is needed.
    if (used == 0) break;
  }
  ReadMore();
}

// Reads no more than the buffer may still hold, since prepare throws beyond its maximum. The
// handler holds a shared pointer, which keeps the connection alive until the read ends, even after
// the server has forgotten it.
void Connection::ReadMore() {
  const std::size_t room = std::min(kReadChunk, m_buffer.max_size() - m_buffer.size());
  if (room == 0) return Refuse(431, "the request's head is too large");
  m_socket.async_read_some(m_buffer.prepare(room),
                           [self = shared_from_this()](const beast::error_code& error, std::size_t got) {
                             // A read that ends after the state has changed must not touch the
                             // parser, which may be gone by then.
                             if (self->m_state != State::Reading) return;
                             if (error) return self->Close();
                             self->m_buffer.commit(got);
                             self->m_lastHeard = Clock::now();
                             self->Parse();
                           });
}

void Connection::Dispatch() {
  // The deadline covers sending the request, not the handler's work; Answer arms it again for the
  // writing.
  m_deadline.cancel();
  m_state = State::Answering;
  http::request<http::string_body> message = m_parser->release();
  m_parser.reset();
  m_bHead = message.method() == http::verb::head;
  m_bKeepAlive = message.keep_alive();
  m_nVersion = message.version();
  HttpRequest request;
  request.method = Text(message.method_string());
  const std::string target = Text(message.target());
  const std::size_t question = target.find('?');
  // Splits at the first question mark: `/a?b=1?c` gives the path `/a` and the query `b=1?c`.
  // Without one, npos takes the whole target as the path.
  request.path = target.substr(0, question);
  if (question != std::string::npos) request.query = target.substr(question + 1);
  request.host = Text(message[http::field::host]);
  request.origin = Text(message[http::field::origin]);
  request.token = Text(message[m_server.Options().tokenField]);
  request.body = std::move(message.body());
  // Asked only until one request succeeds; the connection then stays trusted. The list and the
  // flag change together, because Forget picks the list by the flag.
  if (!m_bTrusted && m_server.Options().trusted(request)) {
    m_server.Trust(shared_from_this());
    m_bTrusted = true;
  }
  auto reply = std::make_shared<HttpReply::Target>();
  reply->outlet = m_server.GetOutlet();
  reply->connection = weak_from_this();
  reply->request = m_nRequest;
  m_server.Options().handle(std::move(request), HttpReply(std::move(reply)));
}

template <typename Body>
void Connection::Decorate(http::response<Body>& response, const std::string& contentType) const {
  // These come first, so the content type and the answer's own headers replace a common header of
  // the same name.
  for (const auto& [name, value] : m_server.Options().headers) response.set(name, value);
  if (!contentType.empty()) response.set(http::field::content_type, contentType);
}

void Connection::Answer(unsigned long request, HttpAnswer answer) {
  // Drops an answer that comes after the connection closed or became a stream, or that belongs to
  // an earlier request.
  if (m_state != State::Answering || request != m_nRequest) return;
  // Decided before the write, so the header sent and the action taken afterwards agree. During
  // closing the peer is told that no further request is taken.
  const bool keepAlive = m_bKeepAlive && !m_server.Closing();
  auto response = std::make_shared<http::response<http::string_body>>(
      static_cast<http::status>(answer.status), m_nVersion);
  Decorate(*response, answer.contentType);
  for (const auto& [name, value] : answer.headers) response->set(name, value);
  response->keep_alive(keepAlive);
  if (keepAlive) response->set(http::field::keep_alive, kKeepAlive);
  // The length is set before the body is moved away. For HEAD it still tells the size GET would
  // have, while no body is sent.
  response->content_length(answer.body.size());
  if (!m_bHead) response->body() = std::move(answer.body);
  // The asynchronous write reads from the response after this method has returned, so something
  // must own it until the handler runs.
  m_pWriting = response;
  Arm(HttpServer::kRequestDeadline);
  http::async_write(m_socket, *response,
                    [self = shared_from_this(), keepAlive, final = answer.final](const beast::error_code& error,
                                                                                  std::size_t) {
                      self->m_pWriting.reset();
                      if (self->m_state == State::Closed) return;
                      if (!error && final && self->m_server.Options().finalSent) self->m_server.Options().finalSent();
                      // Comes before the keep-alive test, because a refusal is never kept alive
                      // and would be closed at once there.
                      if (!error && self->m_bRefused) return self->Linger(kMaxLinger);
                      if (error || !keepAlive) return self->Close();
                      self->ReadRequest();
                    });
}

void Connection::Refuse(unsigned status, const std::string& reason) {
  // The rest of what was sent cannot be told apart from a next request: the connection ends.
  m_state = State::Answering;
  m_bKeepAlive = false;
  m_bHead = false;
  m_bRefused = true;
  HttpAnswer answer{status, "text/plain; charset=utf-8", reason + "\n", {}, false};
  Answer(m_nRequest, std::move(answer));
}

// Turns the waiting request into a stream. If it can no longer be answered, `closed` is called at
// once, so the caller hears of the end in either case.
void Connection::OpenStream(unsigned long request, const std::string& contentType, std::function<void()> closed) {
  if (m_state != State::Answering || request != m_nRequest) {
    if (closed) closed();
    return;
  }
  m_state = State::Streaming;
  m_streamClosed = std::move(closed);
  m_deadline.cancel();
  http::response<http::empty_body> response(http::status::ok, m_nVersion);
  Decorate(response, contentType);
  response.keep_alive(false);
  response.chunked(true);
  std::ostringstream head;
  // The head is written out as text and queued like a chunk, so the same one-at-a-time writing
  // keeps it ahead of the data.
  head << response.base();
  m_chunks.push_back(head.str());
  WriteNextChunk();
  ArmIdle();
  WatchPeer();
}

void Connection::StreamWrite(std::string text) {
  if (m_state != State::Streaming || m_bStreamEnded) return;
  m_chunks.push_back(Chunk(text));
  WriteNextChunk();
}

void Connection::StreamEnd() {
  if (m_state != State::Streaming || m_bStreamEnded) return;
  m_bStreamEnded = true;
  // The chunk of size zero ends a chunked body. It is queued behind the texts still waiting, which
  // therefore go out first.
  m_chunks.push_back("0\r\n\r\n");
  WriteNextChunk();
}

// Keeps at most one write under way, as overlapping writes on a socket could mix their bytes. Each
// finished write calls this again until the queue is empty, and an ended stream closes only then.
void Connection::WriteNextChunk() {
  if (m_bWriting) return;
  if (m_chunks.empty()) {
    if (m_bStreamEnded) Close();
    return;
  }
  m_bWriting = true;
  m_bStreamSaid = true;
  auto chunk = std::make_shared<std::string>(std::move(m_chunks.front()));
  m_chunks.pop_front();
  // Each chunk has its own deadline, so a peer that stops reading is closed while a quiet stream
  // may last.
  Arm(HttpServer::kRequestDeadline);
  asio::async_write(m_socket, asio::buffer(*chunk),
                    [self = shared_from_this(), chunk](const beast::error_code& error, std::size_t) {
                      self->m_bWriting = false;
                      if (self->m_state == State::Closed) return;
                      self->m_deadline.cancel();
                      if (error) return self->Close();
                      self->WriteNextChunk();
                    });
}

// Checks at fixed intervals whether something was sent. With an interval of 10 seconds and a chunk
// at second 1, the check at 10 finds it and the idle text goes out at 20. The flag is cleared
// after the idle text is sent, so that text does not hold back the next one.
void Connection::ArmIdle() {
  m_bStreamSaid = false;
  m_idle.expires_after(m_server.Options().streamIdleEvery);
  m_idle.async_wait([self = shared_from_this()](const beast::error_code& error) {
    if (error || self->m_state != State::Streaming) return;
    // An empty text must not be sent: its chunk would have size zero, which ends the body.
    if (!self->m_bStreamSaid && !self->m_server.Options().streamIdleText.empty()) {
      self->StreamWrite(self->m_server.Options().streamIdleText);
    }
    self->ArmIdle();
  });
}

// A page that goes closes its end: the stream ends with it, whatever it sends meanwhile.
void Connection::WatchPeer() {
  m_buffer.clear();
  m_socket.async_read_some(m_buffer.prepare(kReadChunk), [self = shared_from_this()](const beast::error_code& error,
                                                                                      std::size_t) {
    if (self->m_state != State::Streaming) return;
    if (error) return self->Close();
    self->WatchPeer();
  });
}

void Connection::Linger(std::size_t left) {
  if (left == 0) return Close();
  // True only on the first call. The sending side is shut down once and the deadline armed once,
  // so the dropping is bounded both in time and in bytes.
  if (m_state == State::Answering) {
    beast::error_code ignored;
    m_socket.shutdown(tcp::socket::shutdown_send, ignored);
    m_state = State::Reading;
    m_parser.reset();
    Arm(HttpServer::kRequestDeadline);
  }
  m_buffer.clear();
  m_socket.async_read_some(m_buffer.prepare(kReadChunk), [self = shared_from_this(), left](const beast::error_code& error,
                                                                                            std::size_t got) {
    if (self->m_state != State::Reading) return;
    if (error) return self->Close();
    // Compared before subtracting, because the unsigned count would wrap when more arrives than is
    // left.
    self->Linger(left > got ? left - got : 0);
  });
}

// Setting a new expiry cancels the wait before it, whose handler then returns on the error; so one
// timer serves reading, answering and streaming. The handler holds the connection weakly, so a
// pending deadline does not keep it alive.
void Connection::Arm(std::chrono::seconds limit) {
  m_deadline.expires_after(limit);
  m_deadline.async_wait([self = weak_from_this()](const beast::error_code& error) {
    if (error) return;
    if (auto connection = self.lock()) connection->Close();
  });
}

void Connection::Close() {
  if (m_state == State::Closed) return;
  // Set before anything is cancelled, so that handlers still to come, and a second Close from a
  // callback, find the connection closed.
  m_state = State::Closed;
  beast::error_code ignored;
  m_socket.shutdown(tcp::socket::shutdown_both, ignored);
  m_socket.close(ignored);
  m_deadline.cancel();
  m_idle.cancel();
  // Taken out of the member before the call, so it runs once at most.
  if (m_streamClosed) std::exchange(m_streamClosed, nullptr)();
  // Must stay last: the list may hold the last reference, and erasing it then destroys this
  // object.
  m_server.Forget(*this);
}

// --- the server -----------------------------------------------------------------------------

ErrorOr<int> HttpServer::Impl::Listen() {
  const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(m_options.port));
  const std::string where = "127.0.0.1" + (m_options.port != 0 ? ":" + std::to_string(m_options.port) : std::string());
  beast::error_code error;
  m_acceptor.open(endpoint.protocol(), error);
  if (!error) m_acceptor.bind(endpoint, error);
  if (!error) m_acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    const std::string hint = m_options.port != 0 ? " (is the port in use?)" : "";
    return Failure::FromSystem(ExitStatus::GenerationFailed, "cannot listen on " + where + hint,
                               std::error_code(error.value(), std::system_category()));
  }
  return static_cast<int>(m_acceptor.local_endpoint().port());
}

// One accept is pending at a time, and each one queues the next. Stop ends the chain by closing
// the acceptor, which both tests on the next line recognise.
void HttpServer::Impl::Accept() {
  m_acceptor.async_accept([this](const beast::error_code& error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !m_acceptor.is_open()) return;
    if (error) {
      // Out of descriptors, most likely: the pool frees some as newcomers push the oldest out.
      m_acceptRetry.expires_after(kAcceptRetry);
      m_acceptRetry.async_wait([this](const beast::error_code& waited) {
        if (!waited) Accept();
      });
      return;
    }
    Admit(std::move(socket));
    Accept();
  });
}

void HttpServer::Impl::Admit(tcp::socket socket) {
  beast::error_code ignored;
  // Small answers go out at once instead of waiting for the browser's acknowledgement.
  socket.set_option(tcp::no_delay(true), ignored);
  auto connection = std::make_shared<Connection>(*this, std::move(socket));
  m_strangers.push_back(connection);
  // The place must be set before anything can close the connection, since Forget erases by it.
  connection->Place() = std::prev(m_strangers.end());
  if (m_strangers.size() > kStrangerPool) {
    // Of the strangers before the newcomer, the one heard from longest ago goes. Trusted
    // connections are in the other list and are never pushed out by newcomers.
    const auto silent = std::min_element(m_strangers.begin(), std::prev(m_strangers.end()),
                                         [](const auto& a, const auto& b) { return a->LastHeard() < b->LastHeard(); });
    (*silent)->Close();
  }
  connection->Start();
}

void HttpServer::Impl::Trust(const std::shared_ptr<Connection>& connection) {
  // Splicing moves the list node itself, so the shared pointer is neither copied nor dropped on
  // the way.
  m_trusted.splice(m_trusted.end(), m_strangers, connection->Place());
  connection->Place() = std::prev(m_trusted.end());
}

void HttpServer::Impl::Forget(Connection& connection) {
  (connection.Trusted() ? m_trusted : m_strangers).erase(connection.Place());
}

void HttpServer::Impl::CloseIdle() {
  m_bClosing = true;
  for (auto* list : {&m_strangers, &m_trusted}) {
    // Collected first, because Close erases the connection from the list being walked.
    std::vector<std::shared_ptr<Connection>> idle;
    for (const auto& connection : *list) {
      // Connections that are answering or streaming are left alone; an answer begun later is sent
      // without keep-alive, and ReadRequest closes one that returns with nothing buffered.
      if (connection->GetState() == Connection::State::Reading) idle.push_back(connection);
    }
    for (const auto& connection : idle) connection->Close();
  }
}

// First the outlet is emptied, so other threads can post nothing more to a context about to be
// destroyed. The closing itself is posted, because the connections belong to the I/O thread, and
// the join makes sure no handler runs once this returns.
void HttpServer::Impl::Stop() {
  {
    std::lock_guard lock(m_pOutlet->mutex);
    m_pOutlet->io = nullptr;
  }
  asio::post(m_io, [this] {
    beast::error_code ignored;
    m_acceptor.close(ignored);
    m_acceptRetry.cancel();
    for (auto* list : {&m_strangers, &m_trusted}) {
      // The copy keeps each connection alive and the walk valid while Close takes them out of the
      // list.
      const std::vector<std::shared_ptr<Connection>> open(list->begin(), list->end());
      for (const auto& connection : open) connection->Close();
    }
    m_io.stop();
  });
  if (m_thread.joinable()) m_thread.join();
}

// --- the interface --------------------------------------------------------------------------

void HttpReply::Send(HttpAnswer answer) const {
  // The exchange is atomic, so of several threads that answer the same request only the first gets
  // through.
  if (m_pTarget->answered.exchange(true)) return;
  m_pTarget->outlet->Post([target = m_pTarget, answer = std::move(answer)]() mutable {
    if (auto connection = target->connection.lock()) connection->Answer(target->request, std::move(answer));
  });
}

namespace {

// Usable from any thread: both calls only post, and the connection checks its state when the work
// runs. Text after the end, or after the peer has gone, is dropped without an error.
class ConnectionStream final : public HttpStream {
 public:
  ConnectionStream(std::shared_ptr<Outlet> outlet, std::weak_ptr<Connection> connection)
      : m_pOutlet(std::move(outlet)), m_connection(std::move(connection)) {}
  void Write(std::string text) override {
    m_pOutlet->Post([connection = m_connection, text = std::move(text)]() mutable {
      if (auto open = connection.lock()) open->StreamWrite(std::move(text));
    });
  }
  void End() override {
    m_pOutlet->Post([connection = m_connection] {
      if (auto open = connection.lock()) open->StreamEnd();
    });
  }

 private:
  std::shared_ptr<Outlet> m_pOutlet;
  std::weak_ptr<Connection> m_connection;
};

}  // namespace

// Unlike Send, this works on the connection directly and without a post, so it must be called on
// the I/O thread, where the handler runs. A later Send on the same reply is dropped. The stream
// returned is valid even when the connection has gone; its writes then do nothing.
std::shared_ptr<HttpStream> HttpReply::OpenStream(const std::string& contentType, std::function<void()> closed) const {
  m_pTarget->answered = true;
  if (auto connection = m_pTarget->connection.lock()) {
    connection->OpenStream(m_pTarget->request, contentType, std::move(closed));
  } else if (closed) {
    closed();
  }
  return std::make_shared<ConnectionStream>(m_pTarget->outlet, m_pTarget->connection);
}

ErrorOr<std::unique_ptr<HttpServer>> HttpServer::Listen(HttpServerOptions options) {
  auto impl = std::make_unique<Impl>(std::move(options));
  // A failure to listen is returned from here. Once this succeeds the system queues incoming
  // connections, though none is accepted before Serve.
  const int port = TRY(impl->Listen());
  return std::unique_ptr<HttpServer>(new HttpServer(std::move(impl), port));
}

HttpServer::HttpServer(std::unique_ptr<Impl> impl, int port) : m_pImpl(std::move(impl)), m_nPort(port) {}

// The thread must have ended before the members it uses are destroyed.
HttpServer::~HttpServer() { m_pImpl->Stop(); }

void HttpServer::Serve() { m_pImpl->Start(); }

void HttpServer::CloseConnections() { m_pImpl->CloseConnections(); }
