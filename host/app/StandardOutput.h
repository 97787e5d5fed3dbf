// Standard output of a run: written and flushed, and what to do when it does not get there
// depends on whether the project was moved into place yet.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

class StandardOutput {
 public:
  explicit StandardOutput(std::ostream& out) : m_out(out) {}

  // Writes `text` and flushes it; the system's reason when it did not get there.
  std::optional<std::string> Write(const std::string& text);
  // Writes `text` and makes sure it got there. Throws HostError (generation failed, "nothing
  // was written") when it did not, which cancels a move still to come.
  void Deliver(const std::string& text);

 private:
  std::ostream& m_out;
};
