// The word of a list that a mistyped word most likely meant, for "did you mean" hints.
#pragma once

#include <span>
#include <string>
#include <string_view>

// "; did you mean 'NEAREST'?" with the candidate nearest to `word` by edit distance, when it is
// near enough to be a typo (one edit, two for a word of ten characters or more, fewer than the
// candidate's length and fewer than half the typed word's letters); "" otherwise.
std::string DidYouMean(std::string_view word, std::span<const std::string> candidates);
