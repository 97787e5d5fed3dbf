// Checking the requests that reach the web pages' server.
#include "host/web/RequestGuard.h"

#include <sys/random.h>

#include <stdexcept>

namespace {

// Makes the run's token and judges each request by its headers and kind. The expected Host, the
// expected Origin and the address to open are all built from this one address and the port, so
// they must keep agreeing with where the server listens.
constexpr std::string_view kLoopback = "127.0.0.1";

// Compares without stopping at the first difference, so timing does not tell the token.
bool SameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

RequestGuard::RequestGuard(std::string token, int port) : m_strToken(std::move(token)), m_nPort(port) {}

std::string RequestGuard::NewToken() {
  unsigned char bytes[24];
  std::size_t got = 0;
  // getrandom may give fewer bytes than asked, so the loop goes on until all 24 are filled.
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) throw std::runtime_error("cannot make a token: no random bytes from the system");
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : bytes) {
    // The high half comes first: byte 0xA7 becomes "a7", and 24 bytes become 48 digits.
    token += kHex[byte >> 4];
    token += kHex[byte & 0xF];
  }
  return token;
}

bool RequestGuard::Allows(std::string_view host, std::string_view origin, std::string_view token, bool api,
                          bool stateChange) const {
  if (host != std::string(kLoopback) + ":" + std::to_string(m_nPort)) return false;
  if (stateChange && origin != Origin()) return false;
  return !api || SameSecret(token, m_strToken);
}

std::string RequestGuard::Address() const { return Origin() + "/#token=" + m_strToken; }

std::string RequestGuard::Origin() const { return "http://" + std::string(kLoopback) + ":" + std::to_string(m_nPort); }
