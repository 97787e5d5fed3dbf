// A fault of a template, a file list or a dictionary file: "NAME:LINE: message", with the name and
// line kept in the failure's file and line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/base/Failure.h"

inline Failure TemplateFailure(std::string_view name, std::uint32_t line, std::string_view message) {
  Failure failure(ExitStatus::GenerationFailed,
                  std::string(name) + ":" + std::to_string(line) + ": " + std::string(message));
  failure.file = name;
  failure.line = static_cast<int>(line);
  return failure;
}
