// Reading a script or an answers file whole, with a cap on its size, and naming its lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/base/Failure.h"

inline constexpr std::size_t kMaxInputFileBytes = std::size_t(16) << 20;

// The bytes of the file at `path` (standard input when `standardInput`), named `what` in
// messages ("script", "answers file"). Throws HostError (usage error) for a file that cannot be read (with the
// system's reason), a folder, or one larger than kMaxInputFileBytes.
std::string ReadInputFile(const std::string& path, const std::string& what, bool standardInput = false);

// The text without a leading UTF-8 byte-order mark, which some editors write first.
std::string_view WithoutByteOrderMark(std::string_view text);

// "FILE:LINE", where a message about a script or an answers file points.
std::string FileLine(const std::string& file, int line);
// The usage error "FILE:LINE: PROBLEM" about that line, which names its file, line and (where
// it is about one) answer key.
Failure LineFailure(const std::string& file, int line, const std::string& problem, const std::string& key = {});
