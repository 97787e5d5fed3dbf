// Edit distance between words, and the nearest candidate.
#include "host/base/NearestWord.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Short words allow one edit, longer ones two: "os.value" is not a typo of "host.value".
std::size_t MaxEdits(std::string_view word) { return word.size() >= 10 ? 2 : 1; }

// The letters of a typed word, without an option's leading dashes: "-x" has one.
std::size_t LettersOf(std::string_view word) {
  const std::size_t first = word.find_first_not_of('-');
  return first == std::string_view::npos ? 0 : word.size() - first;
}

// Levenshtein distance: insertions, deletions and substitutions; a swap of two neighbours
// counts as one edit.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

std::optional<std::string> NearestWord(std::string_view word, std::span<const std::string> candidates) {
  std::optional<std::string> nearest;
  std::size_t best = MaxEdits(word) + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = Distance(word, candidate);
    // Fewer edits than half the typed letters: "-x" is not a typo of "-o".
    if (distance < best && distance < candidate.size() && 2 * distance < LettersOf(word)) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

}  // namespace

std::string DidYouMean(std::string_view word, std::span<const std::string> candidates) {
  const std::optional<std::string> nearest = NearestWord(word, candidates);
  return nearest ? "; did you mean '" + *nearest + "'?" : "";
}
