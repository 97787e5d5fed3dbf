// Handing requests to the user-interface thread.
#include "host/web/RequestQueue.h"

// Submit queues a job under the lock, Take waits for one and removes it, and Close drains the
// rest. Refusals are answered outside the lock, so a callback may use the queue again without
// deadlock.
void WebJob::Answer(WebReply reply) {
  std::call_once(m_answered, [&] { m_answer(std::move(reply)); });
}

WebReply ClosedReply() { return WebReply{503, R"({"error":"the wizard has ended"})", false}; }

void RequestQueue::Submit(WebRequest request, WebAnswer answer) {
  auto job = std::make_shared<WebJob>(std::move(request), std::move(answer));
  {
    std::lock_guard lock(m_mutex);
    if (!m_bClosed) {
      m_jobs.push_back(job);
      // Null now means queued; a job still held below was refused.
      job = nullptr;
    }
  }
  if (job) {
    job->Answer(ClosedReply());
    return;
  }
  m_ready.notify_one();
}

std::shared_ptr<WebJob> RequestQueue::Take(std::chrono::milliseconds wait) {
  std::unique_lock lock(m_mutex);
  if (!m_ready.wait_for(lock, wait, [&] { return !m_jobs.empty(); })) return nullptr;
  std::shared_ptr<WebJob> job = std::move(m_jobs.front());
  m_jobs.pop_front();
  return job;
}

void RequestQueue::Close() {
  std::deque<std::shared_ptr<WebJob>> left;
  {
    std::lock_guard lock(m_mutex);
    m_bClosed = true;
    // Closing and emptying under one lock leaves no job behind.
    left.swap(m_jobs);
  }
  for (const auto& job : left) job->Answer(ClosedReply());
}
