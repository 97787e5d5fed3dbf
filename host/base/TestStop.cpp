// Stopping for a test with SIGSTOP.
#include "host/base/TestStop.h"

#include <csignal>
#include <cstdlib>
#include <string_view>

bool TestStopAsked(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && std::string_view(value) == "1";
}

void StopForTest() { std::raise(SIGSTOP); }
