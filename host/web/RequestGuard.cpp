// Checking the requests that reach the web pages' server.
#include "host/web/RequestGuard.h"

#include <random>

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

ErrorOr<std::string> RequestGuard::NewToken() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  try {
    // The system's source on both systems (the kernel's on Linux, RtlGenRandom's on Windows).
    std::random_device system;
    for (int word = 0; word < 6; ++word) {
      const unsigned int bits = system();
      for (int shift = 28; shift >= 0; shift -= 4) token += kHex[(bits >> shift) & 0xF];
    }
  } catch (const std::exception& error) {
    return Failure(ExitStatus::GenerationFailed, std::string("cannot make the web pages' token: ") + error.what());
  }
  return token;
}

bool RequestGuard::Allows(std::string_view host, std::string_view origin, std::string_view token, bool api,
                          bool stateChange) const {
  if (host != std::string(kLoopback) + ":" + std::to_string(m_nPort)) return false;
  if (stateChange && origin != Origin()) return false;
  return !api || ShowsToken(token);
}

bool RequestGuard::ShowsToken(std::string_view token) const { return SameSecret(token, m_strToken); }

std::string RequestGuard::Address() const { return Origin() + "/#token=" + m_strToken; }

std::string RequestGuard::Origin() const { return "http://" + std::string(kLoopback) + ":" + std::to_string(m_nPort); }
