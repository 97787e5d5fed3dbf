// The exit statuses of the tidewell program (rows in ExitStatus.def).
#pragma once

#include <string_view>

enum class ExitStatus {
#define EXIT_STATUS(name, status, meaning) name = status,
#include "host/base/ExitStatus.def"
#undef EXIT_STATUS
};

struct ExitStatusRow {
  ExitStatus status;
  std::string_view meaning;
};

inline constexpr ExitStatusRow kExitStatusRows[] = {
#define EXIT_STATUS(name, status, meaning) {ExitStatus::name, meaning},
#include "host/base/ExitStatus.def"
#undef EXIT_STATUS
};
