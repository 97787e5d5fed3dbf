// The style names a resource script may use, with their values from the system headers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

std::optional<std::uint32_t> FindStyle(std::string_view name);
