// The check of a project name: it names a Java class and its file.
#pragma once

#include <cstddef>
#include <string_view>

#include "host/base/Failure.h"

inline constexpr std::size_t kMaxProjectNameLength = 100;

// Fails (InputRefused) with why `name` cannot be a project name.
ErrorOr<void> CheckProjectName(std::string_view name);
