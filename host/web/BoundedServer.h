// The HTTP server of the web pages, bounded so that no connection can hold it up: every
// connection has a thread of its own (up to a cap), a connection that has not sent its whole
// request within the deadline is closed, and once told to close, every connection closes after
// the answer it is sending.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include <httplib.h>

class BoundedServer : public httplib::Server {
 public:
  static constexpr std::chrono::seconds kRequestDeadline{5};
  static constexpr std::size_t kMaxConnections = 256;

  BoundedServer();

  // From now on no connection waits for another request; idle ones close at once.
  void CloseConnections() { m_bClosing = true; }
  bool Closing() const { return m_bClosing; }

 private:
  // A thread per connection; beyond the cap a connection waits for one to end, which the
  // deadline bounds.
  class ConnectionThreads : public httplib::TaskQueue {
   public:
    explicit ConnectionThreads(std::size_t limit) : m_nLimit(limit) {}
    ~ConnectionThreads() override { shutdown(); }
    void enqueue(std::function<void()> work) override;
    void shutdown() override;

   private:
    struct Worker {
      std::thread thread;
      bool done = false;
    };
    void JoinFinished();  // with m_mutex held

    const std::size_t m_nLimit;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::list<Worker> m_workers;
    std::size_t m_nRunning = 0;
  };

  bool process_and_close_socket(socket_t sock) override;

  std::atomic<bool> m_bClosing{false};
};
