// The news of the run on the pages' event streams.
#include "host/web/VersionBoard.h"

#include <algorithm>

// Writes server-sent events to the listed streams and keeps the latest version and the final state
// for streams that open later. One mutex guards the list and that news, so a new stream gets the
// current news before a later Publish or End can reach it.
std::string VersionBoard::VersionEvent(long version) { return "event: version\ndata: " + std::to_string(version) + "\n\n"; }

std::string VersionBoard::EndEvent(const std::string& final) { return "event: end\ndata: " + final + "\n\n"; }

void VersionBoard::Publish(long version) {
  std::lock_guard lock(m_mutex);
  m_nVersion = version;
  for (const Stream& open : m_streams) open.stream->Write(VersionEvent(version));
}

void VersionBoard::End(std::string final) {
  std::lock_guard lock(m_mutex);
  if (m_bEnded) return;
  m_bEnded = true;
  m_strFinal = std::move(final);
  for (const Stream& open : m_streams) {
    open.stream->Write(EndEvent(m_strFinal));
    open.stream->End();
  }
}

bool VersionBoard::Open(const HttpReply& reply) {
  std::unique_lock lock(m_mutex);
  if (m_streams.size() >= kMaxStreams) return false;
  const unsigned long id = m_nNextId++;
  // The stream leaves the list when its connection ends; `closed` runs on the server's thread.
  auto gone = std::make_shared<bool>(false);
  // OpenStream runs unlocked because the closing callback takes the same mutex: called from
  // inside, it would deadlock.
  lock.unlock();
  std::shared_ptr<HttpStream> stream = reply.OpenStream("text/event-stream", [this, id, gone] {
    std::lock_guard closing(m_mutex);
    *gone = true;
    std::erase_if(m_streams, [id](const Stream& open) { return open.id == id; });
  });
  lock.lock();
  // Already closed: the callback found nothing to erase, so listing the stream now would leave an
  // entry that never goes.
  if (*gone) return true;
  if (m_bEnded) {
    stream->Write(EndEvent(m_strFinal));
    stream->End();
  } else {
    stream->Write(VersionEvent(m_nVersion));
  }
  m_streams.push_back({id, std::move(stream)});
  return true;
}

std::size_t VersionBoard::OpenStreams() const {
  std::lock_guard lock(m_mutex);
  return m_streams.size();
}
