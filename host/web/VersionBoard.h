// Where the user-interface thread posts the state's version and the run's end, and the server's
// event streams wait for them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

class VersionBoard {
 public:
  struct News {
    long version = 0;
    bool ended = false;
    std::string final;  // the final state (JSON) once ended
  };

  void Publish(long version) {
    {
      std::lock_guard lock(m_mutex);
      m_news.version = version;
    }
    m_changed.notify_all();
  }

  // The first end counts.
  void End(std::string final) {
    {
      std::lock_guard lock(m_mutex);
      if (m_news.ended) return;
      m_news.ended = true;
      m_news.final = std::move(final);
    }
    m_changed.notify_all();
  }

  // The news once its version differs from `seen` or the run ended, or as it stands after `wait`.
  News Await(long seen, std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, wait, [&] { return m_news.ended || m_news.version != seen; });
    return m_news;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  News m_news;
};
