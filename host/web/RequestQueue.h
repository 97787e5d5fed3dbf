// Hands requests from the server's thread to the user-interface thread, one at a time, and
// the answers back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct WebRequest {
  std::string method;  // "GET", "POST"
  std::string path;
  std::string query;
  std::string body;
};

struct WebReply {
  int status = 200;
  std::string body;  // JSON
  bool final = false;  // the run's final state
};

using WebAnswer = std::function<void(WebReply)>;

// One request waiting for its answer; the user-interface thread may keep it and answer later.
class WebJob {
 public:
  WebJob(WebRequest request, WebAnswer answer) : m_request(std::move(request)), m_answer(std::move(answer)) {}

  const WebRequest& Request() const { return m_request; }
  // The first answer counts; later ones are dropped.
  void Answer(WebReply reply);

 private:
  WebRequest m_request;
  WebAnswer m_answer;
  std::once_flag m_answered;
};

class RequestQueue {
 public:
  // The server's thread: `answer` gets the reply, from the user-interface thread (or at once,
  // 503, after Close).
  void Submit(WebRequest request, WebAnswer answer);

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
