// Which requests the web pages' server takes: each needs the run's token, the server's own
// Host, and, when it changes something, the page's own Origin.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

class RequestGuard {
 public:
  enum class Verdict {
    Allowed,        // carries the token's cookie
    TokenInUrl,     // the first use of the address's token: the answer sets the cookie
    Refused,
  };

  RequestGuard(std::string token, int port);

  // A fresh random token (hex).
  static std::string NewToken();

  // Safe to call from several threads at once. `urlToken` is the token query parameter, or
  // empty; `stateChange` is true for every request but GET.
  Verdict Check(std::string_view host, std::string_view origin, std::string_view cookies,
                std::string_view urlToken, bool stateChange);

  // The address to open, with the one-time token.
  std::string Address() const;
  std::string Origin() const;
  // Cookies ignore ports, so the name holds it.
  std::string CookieName() const;
  std::string SetCookie() const;

 private:
  bool HasTokenCookie(std::string_view cookies) const;

  std::string m_strToken;
  int m_nPort;
  std::atomic<bool> m_bUrlTokenSpent{false};
};
