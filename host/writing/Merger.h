// Line-based merges and diffs of text files: the three-way merge of an update in the diff3
// style, and the unified diff of a dry run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Merger {
 public:
  struct Merged {
    std::string bytes;
    bool conflicts = false;  // the bytes hold conflict markers
  };

  static constexpr const char* kYoursMarker = "<<<<<<< yours";
  static constexpr const char* kBaseMarker = "||||||| base";
  static constexpr const char* kSeparator = "=======";
  static constexpr const char* kTheirsMarker = ">>>>>>> tidewell";

  // Merges the user's version and the newly generated one from their common base (empty when
  // the file was not generated before). Lines both changed differently are marked with the
  // markers above, the base's lines between the two versions.
  static Merged MergeFile(std::string_view base, std::string_view yours, std::string_view theirs);
  // A unified diff of `path` from `before` (nothing: a new file) to `after` (nothing: removed),
  // in git's form, so that git apply and patch -p1 take it.
  static std::string Diff(const std::string& path, const std::optional<std::string>& before,
                          const std::optional<std::string>& after);
  // Whether `text` holds the markers of a conflict as a merge writes them, in their order.
  static bool HasConflictMarkers(std::string_view text);
};
