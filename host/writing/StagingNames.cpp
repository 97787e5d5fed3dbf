// The staging folder's name and marker, and a project's paths as names.
#include "host/writing/StagingNames.h"

#include "host/base/WholeFile.h"
#include "host/writing/ProjectWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRandomLength = 6;

// A path's UTF-8 text, whatever the system's paths hold.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

fs::path DestinationParent(const fs::path& destination) {
  const fs::path parent = destination.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

fs::path WithoutTrailingSeparators(fs::path path) {
  while (path.has_relative_path() && path.filename().empty()) path = path.parent_path();
  return path;
}

std::string MarkedDestination(const fs::path& destination) {
  std::error_code error;
  return Utf8(WithoutTrailingSeparators(fs::absolute(destination, error).lexically_normal()));
}

bool IsStagingFolderName(std::string_view name) {
  const std::string_view prefix = ProjectWriter::kStagingPrefix;
  return name.size() == prefix.size() + kRandomLength && name.starts_with(prefix);
}

std::string StagingMarkerOf(const fs::path& staging) {
  ErrorOr<std::string> marker = ReadWholeFile(staging / ProjectWriter::kMarkerName);
  if (!marker) return "";
  std::string& text = marker.Value();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  for (const fs::path& part : fs::path(std::u8string(path.begin(), path.end()))) {
    if (!part.empty()) parts.push_back(Utf8(part));
  }
  return parts;
}

std::string JoinedParts(const std::vector<std::string>& parts, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += (i == 0 ? "" : "/") + parts[i];
  return path;
}
