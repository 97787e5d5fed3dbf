// The lines two texts have in common, found in space linear in their length: Myers' diff divided
// at its middle snakes, with a bound on the cost of each division as git's diff has.
#pragma once

#include <string_view>
#include <vector>

class LineDiff {
 public:
  using Lines = std::vector<std::string_view>;

  // The lines of `text`, each with its line end; the last one may have none.
  static Lines Split(std::string_view text);
  // For each line of `a`, the index of the line of `b` it stays as, or -1 where it is removed;
  // the kept lines rise in both. They are a longest common subsequence unless the texts differ
  // in more than a few hundred lines, where a division that has cost too much takes the furthest
  // path it reached instead (so time stays near linear; the result is still a common one).
  static std::vector<long> Matches(const Lines& a, const Lines& b);
};
