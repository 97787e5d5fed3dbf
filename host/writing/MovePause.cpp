// Pausing the writer for tests of races.
#include "host/writing/MovePause.h"

#include <csignal>
#include <cstdlib>
#include <string_view>

void MovePause::Wait() {
  static const bool stops = [] {
    const char* value = std::getenv(kVariable);
    return value != nullptr && std::string_view(value) == "1";
  }();
  if (stops) std::raise(SIGSTOP);
}
