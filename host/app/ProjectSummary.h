// What a run tells the user on standard error once the project is written: the build-and-run
// section of its own README.TXT, then what was created and how to reach its folder, last, where a
// terminal keeps it in view with the next prompt.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "host/writing/GeneratedProject.h"

// The heading of README.TXT's section that the summary repeats; the template holds it.
inline constexpr const char* kBuildAndRunHeading = "Building and running";

// `deed`: what the run did with the files, "Created", "Replaced" or "Wrote". `details` (lines,
// each with its line end) stand between the section and what was done.
std::string ProjectSummary(std::string_view deed, const std::string& projectName,
                           const std::filesystem::path& shownDestination, const GeneratedProject& project,
                           const std::string& details);
