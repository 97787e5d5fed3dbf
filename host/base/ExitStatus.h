// The exit statuses of the tidewell program (rows in ExitStatus.def).
#pragma once

#include <string_view>

enum class ExitStatus {
#define EXIT_STATUS(name, status, meaning, updateMeaning) name = status,
#include "host/base/ExitStatus.def"
#undef EXIT_STATUS
};

struct ExitStatusRow {
  ExitStatus status;
  std::string_view meaning;        // in every build; empty for a status only update gives
  std::string_view updateMeaning;  // what it also means where the build has update
};

inline constexpr ExitStatusRow kExitStatusRows[] = {
#define EXIT_STATUS(name, status, meaning, updateMeaning) {ExitStatus::name, meaning, updateMeaning},
#include "host/base/ExitStatus.def"
#undef EXIT_STATUS
};
