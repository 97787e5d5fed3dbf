// Hands requests from the server's threads to the user-interface thread, one at a time, and
// the answers back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>

struct WebRequest {
  std::string method;  // "GET", "POST"
  std::string path;
  std::string body;
};

struct WebReply {
  int status = 200;
  std::string body;  // JSON
  bool final = false;  // the run's final state
};

// One request waiting for its answer; the user-interface thread may keep it and answer later.
class WebJob {
 public:
  explicit WebJob(WebRequest request) : m_request(std::move(request)) {}

  const WebRequest& Request() const { return m_request; }
  // The first answer counts; later ones are dropped.
  void Answer(WebReply reply);
  std::future<WebReply> Future() { return m_reply.get_future(); }

 private:
  WebRequest m_request;
  std::promise<WebReply> m_reply;
  std::once_flag m_answered;
};

class RequestQueue {
 public:
  // Server threads: waits for the answer. After Close, answers 503 at once.
  WebReply Submit(WebRequest request);

  // User-interface thread: the next request, or nullptr when none came within `wait`.
  std::shared_ptr<WebJob> Take(std::chrono::milliseconds wait);
  // Answers what is queued with 503 and refuses what comes later.
  void Close();

 private:
  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::deque<std::shared_ptr<WebJob>> m_jobs;
  bool m_bClosed = false;
};

WebReply ClosedReply();
