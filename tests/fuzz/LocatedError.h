// What the parser fuzz targets require of a refusal.
#pragma once

#include <cstdlib>
#include <string_view>

#include "host/base/HostError.h"

// A refused input is a usage error located at a line of the file called name; anything else
// stops the fuzzer.
inline void RequireLocatedUsageError(const HostError& error, std::string_view name) {
  const std::string_view message = error.what();
  const bool located = message.starts_with(name) && message.substr(name.size()).starts_with(':');
  if (error.Status() != ExitStatus::UsageError || !error.Located() || !located) std::abort();
}
