// The diff3 merge of lines and the unified diff, both on the matches of LineDiff.
#include "host/writing/Merger.h"

#include <algorithm>
#include <vector>

#include "host/writing/LineDiff.h"

namespace {

using Lines = LineDiff::Lines;

void Append(std::string& out, const Lines& lines, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) out += lines[i];
}

bool SameRange(const Lines& a, std::size_t aFrom, std::size_t aTo, const Lines& b, std::size_t bFrom, std::size_t bTo) {
  return aTo - aFrom == bTo - bFrom && std::equal(a.begin() + long(aFrom), a.begin() + long(aTo), b.begin() + long(bFrom));
}

// A section of a conflict: its marker line, then its lines, the last one ended.
void AppendSection(std::string& out, const char* marker, const Lines& lines, std::size_t from, std::size_t to) {
  if (marker != nullptr) out += std::string(marker) + "\n";
  Append(out, lines, from, to);
  if (!out.empty() && out.back() != '\n') out += '\n';
}

}  // namespace

Merger::Merged Merger::MergeFile(std::string_view baseText, std::string_view yoursText, std::string_view theirsText) {
  const Lines base = LineDiff::Split(baseText), yours = LineDiff::Split(yoursText), theirs = LineDiff::Split(theirsText);
  const std::vector<long> toYours = LineDiff::Matches(base, yours), toTheirs = LineDiff::Matches(base, theirs);
  Merged merged;
  merged.bytes.reserve(yoursText.size() + theirsText.size());  // room for any merge without conflicts
  std::size_t o = 0, a = 0, b = 0;
  while (o < base.size() || a < yours.size() || b < theirs.size()) {
    // A stable run: base lines that both sides keep in place.
    std::size_t run = 0;
    while (o + run < base.size() && toYours[o + run] == long(a + run) && toTheirs[o + run] == long(b + run)) ++run;
    if (run > 0) {
      Append(merged.bytes, base, o, o + run);
      o += run, a += run, b += run;
      continue;
    }
    // An unstable chunk, up to the next base line that both sides keep.
    std::size_t next = o;
    while (next < base.size() && (toYours[next] < 0 || toTheirs[next] < 0)) ++next;
    const std::size_t aEnd = next < base.size() ? std::size_t(toYours[next]) : yours.size();
    const std::size_t bEnd = next < base.size() ? std::size_t(toTheirs[next]) : theirs.size();
    if (SameRange(base, o, next, yours, a, aEnd)) {
      Append(merged.bytes, theirs, b, bEnd);
    } else if (SameRange(base, o, next, theirs, b, bEnd) || SameRange(yours, a, aEnd, theirs, b, bEnd)) {
      Append(merged.bytes, yours, a, aEnd);
    } else {
      merged.conflicts = true;
      if (!merged.bytes.empty() && merged.bytes.back() != '\n') merged.bytes += '\n';
      AppendSection(merged.bytes, kYoursMarker, yours, a, aEnd);
      AppendSection(merged.bytes, kBaseMarker, base, o, next);
      AppendSection(merged.bytes, kSeparator, theirs, b, bEnd);
      merged.bytes += std::string(kTheirsMarker) + "\n";
    }
    o = next, a = aEnd, b = bEnd;
  }
  return merged;
}

namespace {

constexpr std::size_t kContext = 3;

std::string Range(std::size_t start, std::size_t count) {
  // Hunk ranges count from 1; an empty range names the line before it.
  const std::size_t first = count == 0 ? start : start + 1;
  return std::to_string(first) + (count == 1 ? "" : "," + std::to_string(count));
}

void AppendDiffLine(std::string& out, char sign, std::string_view line) {
  out += sign;
  out += line;
  if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

}  // namespace

std::string Merger::Diff(const std::string& path, const std::optional<std::string>& before,
                         const std::optional<std::string>& after) {
  if (before == after) return {};
  static const std::string kNothing;
  const Lines a = LineDiff::Split(before ? *before : kNothing), b = LineDiff::Split(after ? *after : kNothing);
  std::string out = "diff --git a/" + path + " b/" + path + "\n";
  if (!before) out += "new file mode 100644\n";
  if (!after) out += "deleted file mode 100644\n";
  out += (before ? "--- a/" + path : std::string("--- /dev/null")) + "\n";
  out += (after ? "+++ b/" + path : std::string("+++ /dev/null")) + "\n";
  // The edit script as runs: each line of a is kept (matched) or removed, each of b kept or added.
  const std::vector<long> match = LineDiff::Matches(a, b);
  struct Edit {
    char sign;
    std::size_t ai, bi;  // positions before the line
  };
  std::vector<Edit> edits;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && match[i] < 0) {
      edits.push_back({'-', i++, j});
    } else if (j < b.size() && (i == a.size() || long(j) < match[i])) {
      edits.push_back({'+', i, j++});
    } else {
      edits.push_back({' ', i++, j++});
    }
  }
  for (std::size_t at = 0; at < edits.size();) {
    if (edits[at].sign == ' ') {
      ++at;
      continue;
    }
    // A hunk: from kContext lines before this change to kContext after the last change that lies
    // within twice the context of the one before it.
    const std::size_t start = at >= kContext ? at - kContext : 0;
    std::size_t end = at;
    for (std::size_t k = at; k < edits.size() && k <= end + 2 * kContext + 1; ++k) {
      if (edits[k].sign != ' ') end = k;
    }
    const std::size_t stop = std::min(edits.size(), end + kContext + 1);
    std::size_t aCount = 0, bCount = 0;
    for (std::size_t k = start; k < stop; ++k) {
      aCount += edits[k].sign != '+';
      bCount += edits[k].sign != '-';
    }
    out += "@@ -" + Range(edits[start].ai, aCount) + " +" + Range(edits[start].bi, bCount) + " @@\n";
    for (std::size_t k = start; k < stop; ++k) {
      const Edit& edit = edits[k];
      AppendDiffLine(out, edit.sign, edit.sign == '+' ? b[edit.bi] : a[edit.ai]);
    }
    at = stop;
  }
  return out;
}

bool Merger::HasConflictMarkers(std::string_view text) {
  // The markers of one conflict, in the order a merge writes them; a line of them alone (a
  // heading's underline of "=" signs) is text.
  const std::string_view markers[] = {kYoursMarker, kBaseMarker, kSeparator, kTheirsMarker};
  // The lines before the first that can open a set need no looking at.
  const std::size_t first = text.find(markers[0]);
  if (first == std::string_view::npos) return false;
  const std::size_t lineStart = text.rfind('\n', first);
  text.remove_prefix(lineStart == std::string_view::npos ? 0 : lineStart + 1);
  std::size_t next = 0;
  for (const std::string_view line : LineDiff::Split(text)) {
    std::string_view bare = line;
    while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.remove_suffix(1);
    if (bare == markers[0]) {
      next = 1;
    } else if (next > 0 && bare == markers[next] && ++next == std::size(markers)) {
      return true;
    }
  }
  return false;
}
