// The staging folder's name and marker, and a project's paths as names.
#include "host/writing/StagingNames.h"

#include <cstdint>
#include <cstdio>
#include <random>

#include "host/base/OpenFolder.h"
#include "host/base/Utf8Path.h"
#include "host/base/WholeFile.h"
#include "host/writing/ProjectWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryInfix = ".tidewell-";
constexpr std::size_t kCutNameLength = 200;

}  // namespace

// A bare name such as "out" has an empty parent, which stands for the current folder.
fs::path FolderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// "a/b/" has an empty filename, and its parent is "a/b". A root is its own parent, so without the
// has_relative_path test "/" would loop forever.
fs::path WithoutTrailingSeparators(fs::path path) {
  while (path.has_relative_path() && path.filename().empty()) path = path.parent_path();
  return path;
}

// Normalising is textual, so "out/" and "./out" give the same marker, but symbolic links are not
// resolved.
std::string MarkedDestination(const fs::path& destination) {
  std::error_code error;
  return Utf8Text(WithoutTrailingSeparators(fs::absolute(destination, error).lexically_normal()));
}

std::string RandomLetters(std::size_t count) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 generator{std::random_device{}()};
  // The bounds are inclusive: sizeof counts the closing NUL, so 63 - 2 = 61 is the index of the
  // last character.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string letters;
  for (std::size_t i = 0; i < count; ++i) letters += kLetters[pick(generator)];
  return letters;
}

// Only the prefix and length are compared; the random characters themselves may be anything.
bool IsRandomName(std::string_view name, std::string_view prefix) {
  return name.size() == prefix.size() + kRandomNameLength && name.starts_with(prefix);
}

bool IsStagingFolderName(std::string_view name) { return IsRandomName(name, ProjectWriter::kStagingPrefix); }

std::string TemporaryPrefix(const fs::path& target) {
  std::string name = Utf8Text(target.filename());
  // A name too long to take the rest within the system's 255 is cut (at a whole character)
  // and told apart from others cut alike by a hash of the whole name.
  if (1 + NameLength(name) + kTemporaryInfix.size() + kRandomNameLength > kLongestName) {
    // The same name gives the same hash in every run, so the prefix can be worked out again later.
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // name[kept] is the first byte dropped. With a three-byte character at 199 to 201, byte 200 is
    // a continuation byte, so the cut moves back to 199.
    std::size_t kept = kCutNameLength;
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    name = name.substr(0, kept) + "~" + hex;
  }
  return "." + name + std::string(kTemporaryInfix);
}

// An unreadable marker and an empty one both give "".
std::string StagingMarkerOf(const fs::path& staging) {
  ErrorOr<std::string> marker = ReadWholeFile(staging / ProjectWriter::kMarkerName);
  if (!marker) return "";
  std::string& text = marker.Value();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  for (const fs::path& part : Utf8Path(path)) {
    // A trailing slash yields an empty last element: "a/b/" gives "a" and "b".
    if (!part.empty()) parts.push_back(Utf8Text(part));
  }
  return parts;
}

// `count` must not exceed parts.size(); 0 gives "".
std::string JoinedParts(const std::vector<std::string>& parts, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += (i == 0 ? "" : "/") + parts[i];
  return path;
}

fs::path PathBelow(fs::path folder, const std::vector<std::string>& parts, std::size_t count) {
  // Parts must be relative, since appending an absolute path replaces the folder.
  for (std::size_t i = 0; i < count; ++i) folder /= Utf8Path(parts[i]);
  return folder;
}
