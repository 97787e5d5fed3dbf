// What the project writer's runs read of each other, the same on every system: a staging
// folder's name and the marker in it that names its destination, the names of temporary files,
// and a project's relative paths as lists of names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The folder `path` is in ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& path);
std::filesystem::path WithoutTrailingSeparators(std::filesystem::path path);
// The destination as its staging folder's marker names it: absolute, normal, no trailing
// separator ("-o ." and "-o /abs/path" name the same folder the same way).
std::string MarkedDestination(const std::filesystem::path& destination);

// The random part of a staging folder's or a temporary file's name: letters and digits.
inline constexpr std::size_t kRandomNameLength = 6;
std::string RandomLetters(std::size_t count = kRandomNameLength);
// Whether `name` is `prefix` and a random part.
bool IsRandomName(std::string_view name, std::string_view prefix);

// Where an exchange that the system makes in three moves (ExchangeThroughSpare) keeps its first
// entry meanwhile, in the staging folder: the staged file, as the writer and its undo move it.
inline constexpr const char* kExchangeSpareName = "exchanging";

// Whether `name` is a staging folder's: ProjectWriter::kStagingPrefix and a random part.
bool IsStagingFolderName(std::string_view name);
// ".NAME.tidewell-": how the names of the temporary files that replace `target` begin (a long
// NAME cut and followed by "~" and a hash of it, so that the whole name fits).
std::string TemporaryPrefix(const std::filesystem::path& target);
// The destination the marker of `staging` names, or "" when it has none.
std::string StagingMarkerOf(const std::filesystem::path& staging);

// "lib/Part.bin" as {"lib", "Part.bin"}, and the first `count` of them joined with '/' again,
// or below a folder as a path of the system's.
std::vector<std::string> PathParts(const std::string& path);
std::string JoinedParts(const std::vector<std::string>& parts, std::size_t count);
std::filesystem::path PathBelow(std::filesystem::path folder, const std::vector<std::string>& parts, std::size_t count);
