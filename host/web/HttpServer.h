// The web pages' HTTP/1.1 server on the loopback address: event-driven on one thread of its own
// (Boost.Beast's parser on Boost.Asio), strict about what it reads, and bounded so that no crowd
// of connections holds up the owner's. Connections that have not yet shown the token stay in a
// pool of kStrangerPool, where a newcomer closes the one heard from longest ago; one that showed
// it is kept. A request must arrive whole within kRequestDeadline of the connection's last
// answer (or its start), and an answer must leave within as long.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/base/Failure.h"

struct HttpRequest {
  std::string method;  // "GET", "HEAD" or "POST"
  std::string path;    // the target up to its '?'
  std::string query;   // after the '?'
  std::string host;    // the fields' values, empty where absent
  std::string origin;
  std::string token;   // the field HttpServerOptions::tokenField
  std::string body;
};

struct HttpAnswer {
  unsigned status = 200;
  std::string contentType;
  std::string body;  // a HEAD request gets the header of it alone
  std::vector<std::pair<std::string, std::string>> headers;
  bool final = false;  // HttpServerOptions::finalSent hears when this answer has gone out
};

// An answer that goes on: chunks written as they come, until End. Safe from any thread.
class HttpStream {
 public:
  virtual ~HttpStream() = default;
  virtual void Write(std::string text) = 0;
  // The last chunk; the connection then closes.
  virtual void End() = 0;
};

class HttpServer;

// How the handler answers one request: once, from any thread (later answers are dropped).
class HttpReply {
 public:
  void Send(HttpAnswer answer) const;
  // On the server's thread, inside the handler: answers 200 with a stream of `contentType`;
  // `closed` runs on the server's thread when the connection has ended.
  std::shared_ptr<HttpStream> OpenStream(const std::string& contentType, std::function<void()> closed) const;

 // The connection and request it answers (HttpServer.cpp).
  struct Target;
  explicit HttpReply(std::shared_ptr<Target> target) : m_pTarget(std::move(target)) {}
  std::shared_ptr<Target> m_pTarget;
};

struct HttpServerOptions {
  int port = 0;  // 0: a free one
  std::string tokenField;
  std::vector<std::pair<std::string, std::string>> headers;  // on every answer
  // On the server's thread: whether a request shows the token, which takes its connection out
  // of the strangers' pool for good.
  std::function<bool(const HttpRequest&)> trusted;
  // On the server's thread: every whole request that passed the checks.
  std::function<void(HttpRequest, HttpReply)> handle;
  std::function<void()> finalSent;  // on the server's thread
  // A stream says this when it has said nothing for that long, so that a page that went is noticed.
  std::string streamIdleText;
  std::chrono::seconds streamIdleEvery{15};
};

class HttpServer {
 public:
  static constexpr std::chrono::seconds kRequestDeadline{5};
  static constexpr std::size_t kStrangerPool = 64;
  static constexpr std::size_t kMaxBody = 512 * 1024;

  // Listens on 127.0.0.1; fails (generation failed) when it cannot, with the system's reason.
  static ErrorOr<std::unique_ptr<HttpServer>> Listen(HttpServerOptions options);
  // Serves on a thread of its own until destroyed.
  void Serve();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int Port() const { return m_nPort; }
  // From now on every answer closes its connection, and connections waiting for a request close
  // at once. Safe from any thread.
  void CloseConnections();

  class Impl;

 private:
  explicit HttpServer(std::unique_ptr<Impl> impl, int port);
  std::unique_ptr<Impl> m_pImpl;
  int m_nPort;
};
