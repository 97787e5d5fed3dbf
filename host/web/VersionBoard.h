// Where the user-interface thread posts the state's version and the run's end, and from where
// they go out on every open page's event stream (server-sent events).
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/web/HttpServer.h"

class VersionBoard {
 public:
  // Each open page holds one event stream; more than these are refused.
  static constexpr std::size_t kMaxStreams = 16;

  // The user-interface thread: a new version of the state goes to every stream.
  void Publish(long version);
  // The run ended: its final state (JSON) goes to every stream, which then ends. The first end counts.
  void End(std::string final);

  // The server's thread: answers `reply` with a stream that hears the news from now on, the
  // version as it stands first; false, leaving `reply` unanswered, when kMaxStreams are open.
  bool Open(const HttpReply& reply);
  // How many streams are open.
  std::size_t OpenStreams() const;

 private:
  struct Stream {
    unsigned long id;
    std::shared_ptr<HttpStream> stream;
  };
  static std::string VersionEvent(long version);
  static std::string EndEvent(const std::string& final);

  mutable std::mutex m_mutex;
  std::vector<Stream> m_streams;
  unsigned long m_nNextId = 0;
  long m_nVersion = 0;
  bool m_bEnded = false;
  std::string m_strFinal;
};
