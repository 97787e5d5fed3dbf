// Checking the requests that reach the web pages' server.
#include "host/web/RequestGuard.h"

#include <sys/random.h>

#include <stdexcept>

namespace {

constexpr std::string_view kLoopback = "127.0.0.1";

// Compares without stopping at the first difference, so timing does not tell the token.
bool SameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

RequestGuard::RequestGuard(std::string token, int port) : m_strToken(std::move(token)), m_nPort(port) {}

std::string RequestGuard::NewToken() {
  unsigned char bytes[24];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) throw std::runtime_error("cannot make a token: no random bytes from the system");
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : bytes) {
    token += kHex[byte >> 4];
    token += kHex[byte & 0xF];
  }
  return token;
}

RequestGuard::Verdict RequestGuard::Check(std::string_view host, std::string_view origin, std::string_view cookies,
                                          std::string_view urlToken, bool stateChange) {
  if (host != std::string(kLoopback) + ":" + std::to_string(m_nPort)) return Verdict::Refused;
  if (stateChange && origin != Origin()) return Verdict::Refused;
  if (HasTokenCookie(cookies)) return Verdict::Allowed;
  if (stateChange || urlToken.empty() || !SameSecret(urlToken, m_strToken)) return Verdict::Refused;
  // The address's token works once: whoever saw it in a process list comes too late.
  if (m_bUrlTokenSpent.exchange(true)) return Verdict::Refused;
  return Verdict::TokenInUrl;
}

bool RequestGuard::HasTokenCookie(std::string_view cookies) const {
  const std::string name = CookieName();
  while (!cookies.empty()) {
    const std::size_t end = cookies.find(';');
    const std::string_view cookie = Trimmed(cookies.substr(0, end));
    cookies = end == std::string_view::npos ? std::string_view() : cookies.substr(end + 1);
    const std::size_t equals = cookie.find('=');
    if (equals == std::string_view::npos || cookie.substr(0, equals) != name) continue;
    if (SameSecret(cookie.substr(equals + 1), m_strToken)) return true;
  }
  return false;
}

std::string RequestGuard::Address() const { return Origin() + "/?token=" + m_strToken; }

std::string RequestGuard::Origin() const { return "http://" + std::string(kLoopback) + ":" + std::to_string(m_nPort); }

std::string RequestGuard::CookieName() const { return "tidewell-" + std::to_string(m_nPort); }

std::string RequestGuard::SetCookie() const {
  return CookieName() + "=" + m_strToken + "; Path=/; HttpOnly; SameSite=Strict";
}
