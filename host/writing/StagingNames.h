// What the project writer's runs read of each other, the same on every system: a staging
// folder's name and the marker in it that names its destination, and a project's relative
// paths as lists of names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The folder a destination is in ("." for a bare name).
std::filesystem::path DestinationParent(const std::filesystem::path& destination);
std::filesystem::path WithoutTrailingSeparators(std::filesystem::path path);
// The destination as its staging folder's marker names it: absolute, normal, no trailing
// separator ("-o ." and "-o /abs/path" name the same folder the same way).
std::string MarkedDestination(const std::filesystem::path& destination);

// Whether `name` is a staging folder's: ProjectWriter::kStagingPrefix and six characters.
bool IsStagingFolderName(std::string_view name);
// The destination the marker of `staging` names, or "" when it has none.
std::string StagingMarkerOf(const std::filesystem::path& staging);

// "lib/Part.bin" as {"lib", "Part.bin"}, and the first `count` of them joined with '/' again.
std::vector<std::string> PathParts(const std::string& path);
std::string JoinedParts(const std::vector<std::string>& parts, std::size_t count);
