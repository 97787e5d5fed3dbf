// Reading the values of options that are not text.
#include "host/app/CommandOptions.h"

#include <algorithm>

std::optional<int> WebPort(const std::string& given) {
  constexpr int kLargestPort = 65535;
  if (given.empty()) return 0;
  if (given.size() > 5 || !std::all_of(given.begin(), given.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int port = std::stoi(given);
  if (port > kLargestPort) return std::nullopt;
  return port;
}
