// The check of a project name: it names a Java class and its file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxProjectNameLength = 100;

// Why `name` cannot be a project name, or nothing when it can.
std::optional<std::string> ProjectNameProblem(std::string_view name);
