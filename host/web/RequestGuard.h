// Which requests the web pages' server takes: each needs the server's own Host, the API's the
// run's token, and a change the page's own Origin.
#pragma once

#include <string>
#include <string_view>

#include "host/base/Failure.h"

class RequestGuard {
 public:
  // The page sends the token in this header with every request of the API.
  static constexpr const char* kTokenHeader = "X-Tidewell-Token";

  RequestGuard(std::string token, int port);

  // A fresh random token (hex), from the system's source of random bytes.
  static ErrorOr<std::string> NewToken();

  // Safe to call from several threads at once. `token` is the token header's value (or empty);
  // `api` is true for the API's paths, the only ones that need it; `stateChange` is true for
  // every request but GET and HEAD.
  bool Allows(std::string_view host, std::string_view origin, std::string_view token, bool api,
              bool stateChange) const;
  // Whether `token` is the run's (compared in constant time).
  bool ShowsToken(std::string_view token) const;

  // The address to open: the token in its fragment, which the browser never sends.
  std::string Address() const;
  std::string Origin() const;

 private:
  std::string m_strToken;
  int m_nPort;
};
