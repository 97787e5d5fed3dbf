// The next run's side of a commit: a staging folder left in a project by a run that was
// interrupted (killed, or the machine lost power) holds its journal, and the next run that writes
// into the project, under the project's lock and before it reads anything else of it, finishes
// that run when every one of its moves was made, and rolls it back wholly otherwise.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Finishes or rolls back every interrupted run into `destination` (whose lock the caller holds)
// that left a journal, removes its staging folder, and returns a note on each: what it found and
// what it did, or with `dryRun`, what the next real run will do. Throws HostError: input refused
// for a journal that is not one or names a path outside the project, generation failed where a
// move back fails (the staging folder then stays).
std::vector<std::string> RecoverInterruptedRuns(const std::filesystem::path& destination, bool dryRun);
