// Standard output of a run, written and flushed before the project is moved into place.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

// Writes `text` and flushes it; the system's reason when it did not get there.
std::optional<std::string> WriteStandardOutput(std::ostream& out, const std::string& text);
// Writes `text` and makes sure it got there. Throws HostError (generation failed, "nothing was
// written") when it did not, which cancels the move.
void DeliverStandardOutput(std::ostream& out, const std::string& text);
