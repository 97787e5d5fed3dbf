// Connections that cannot hold the web pages' server up.
#include "host/web/BoundedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

using Clock = std::chrono::steady_clock;

// Gives each accepted connection a thread of its own and answers its requests over a stream whose
// waits all come to an end. ConnectionThreads::enqueue starts the thread, process_and_close_socket
// runs its request loop, and DeadlineStream does the socket work through Await. Each stream refers
// to the server's closing flag, so a connection between requests notices it within one slice. The
// running count, the worker list and the done flags are all guarded by one mutex.
constexpr auto kSlice = std::chrono::milliseconds(100);  // how often a wait looks at the server
constexpr auto kWriteTimeout = std::chrono::seconds(5);
constexpr std::size_t kRequestsPerConnection = 100;

void IpAndPort(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// A connection's socket whose reads end at the request's deadline, however the bytes trickle.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(socket_t sock, const std::atomic<bool>& closing) : m_socket(sock), m_closing(closing) {}

  // The deadline covers the wait for the first byte as well as the reading: when that byte comes
  // after 4 seconds, 1 second is left for the rest. Later bytes do not extend it.
  void StartRequest() { m_deadline = Clock::now() + BoundedServer::kRequestDeadline; }
  // Waits for the first byte of the next request: false at the deadline or when closing.
  bool AwaitRequest() const { return Await(POLLIN, m_deadline, true); }

  bool is_readable() const override { return Await(POLLIN, m_deadline, false); }
  // Counted afresh from each call and not from the request's start, so a long answer may outlast
  // the request's deadline while every write finds room within 5 seconds.
  bool is_writable() const override { return Await(POLLOUT, Clock::now() + kWriteTimeout, false); }

  ssize_t read(char* bytes, size_t size) override {
    if (!is_readable()) return -1;
    ssize_t got;
    // MSG_DONTWAIT keeps the deadline binding: if poll reported data that is no longer there, the
    // call returns -1 instead of blocking. A peer that has finished sending gives 0.
    do got = recv(m_socket, bytes, size, MSG_DONTWAIT);
    while (got < 0 && errno == EINTR);
    return got;
  }

  ssize_t write(const char* bytes, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent;
    // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE, which by default
    // ends the process. Fewer bytes than asked may be sent, and the count tells the caller.
    do sent = send(m_socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) IpAndPort(address, ip, port);
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) IpAndPort(address, ip, port);
  }

  socket_t socket() const override { return m_socket; }

 private:
  // Polls in slices until `events`, the deadline, or (when `idle`) the server's closing.
  bool Await(short events, Clock::time_point deadline, bool idle) const {
    for (;;) {
      // Looked at only between requests; a request whose bytes are being read is not cut off by
      // the closing flag.
      if (idle && m_closing) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      // Must come before poll, which takes a negative timeout as a wait without end.
      if (left.count() <= 0) return false;
      pollfd watched{m_socket, events, 0};
      // With 250 ms left and nothing arriving, the waits are about 100, 100 and 50 ms, and the
      // flag is looked at before each.
      const int ready = poll(&watched, 1, static_cast<int>(std::min(left, std::chrono::milliseconds(kSlice)).count()));
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
  }

  socket_t m_socket;
  const std::atomic<bool>& m_closing;
  Clock::time_point m_deadline = Clock::now() + BoundedServer::kRequestDeadline;
};

}  // namespace

BoundedServer::BoundedServer() {
  new_task_queue = [] { return new ConnectionThreads(kMaxConnections); };
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
  DeadlineStream stream(sock, m_bClosing);
  bool ok = true;
  bool closed = false;
  for (std::size_t left = kRequestsPerConnection; left > 0 && !closed; --left) {
    stream.StartRequest();
    if (!stream.AwaitRequest()) break;
    // The second argument tells the library to close after this answer, which it does for the
    // hundredth request or once closing has begun.
    ok = process_request(stream, left == 1 || m_bClosing, closed, nullptr);
    if (!ok || m_bClosing) break;
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return ok;
}

void BoundedServer::ConnectionThreads::enqueue(std::function<void()> work) {
  std::unique_lock lock(m_mutex);
  // With 256 connections running, the next one blocks the caller here until a worker ends and
  // notifies.
  m_ended.wait(lock, [&] { return m_nRunning < m_nLimit; });
  JoinFinished();
  ++m_nRunning;
  // A list keeps its elements in place when others are added or erased, so the reference the
  // thread holds stays valid. The lock is held until worker.thread is assigned, so the thread
  // cannot mark itself done before there is something to join.
  Worker& worker = m_workers.emplace_back();
  worker.thread = std::thread([this, &worker, work = std::move(work)] {
    work();
    std::lock_guard done(m_mutex);
    // A thread cannot join itself, so it only leaves this mark; a later enqueue or shutdown joins
    // it.
    worker.done = true;
    --m_nRunning;
    m_ended.notify_all();
  });
}

void BoundedServer::ConnectionThreads::shutdown() {
  std::unique_lock lock(m_mutex);
  m_ended.wait(lock, [&] { return m_nRunning == 0; });
  JoinFinished();
}

void BoundedServer::ConnectionThreads::JoinFinished() {
  for (auto worker = m_workers.begin(); worker != m_workers.end();) {
    if (!worker->done) {
      ++worker;
      continue;
    }
    // Joining under the mutex cannot deadlock: done is set under that same mutex, so a worker seen
    // as done has already let go of it.
    worker->thread.join();
    worker = m_workers.erase(worker);
  }
}
