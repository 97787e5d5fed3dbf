// A fault in a resource script or a file it names, with the place where it was found.
#pragma once

#include <stdexcept>
#include <string>

class CompileError : public std::runtime_error {
 public:
  // The message reads "file:line: message"; line 0 leaves the line out (a file as a whole).
  CompileError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(line > 0 ? file + ":" + std::to_string(line) + ": " + message
                                    : file + ": " + message) {}
};
