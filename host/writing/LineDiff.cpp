// Myers' diff of lines in linear space: the common ends first, then the lines that have an equal
// on the other side, as numbers, divided at middle snakes until what is left has no choice.
#include "host/writing/LineDiff.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace {

using Lines = LineDiff::Lines;

// Edits a division may cost before it settles for the furthest path reached; more for longer
// texts (the square root of the diagonals, as git takes).
constexpr long kLeastCostBound = 256;

// One text's lines between the common ends, and those of them the search takes: the ones with
// an equal on the other side (no other line can be kept), as numbers equal lines share.
struct Side {
  const Lines& lines;
  std::size_t from, to;
  std::vector<std::uint32_t> numbers;
  std::vector<std::size_t> at;  // the index in `lines` of each number
};

// Numbers the lines of `small` and only looks up those of `large`, so that a long run of new
// lines costs no table.
void NumberLines(Side& small, Side& large) {
  std::unordered_map<std::string_view, std::uint32_t> numbers;
  numbers.reserve(small.to - small.from);
  std::vector<std::uint32_t> numberOf(small.to - small.from);
  for (std::size_t i = small.from; i < small.to; ++i) {
    numberOf[i - small.from] = numbers.try_emplace(small.lines[i], std::uint32_t(numbers.size())).first->second;
  }
  std::vector<bool> inLarge(numbers.size());
  for (std::size_t i = large.from; i < large.to; ++i) {
    const auto found = numbers.find(large.lines[i]);
    if (found == numbers.end()) continue;
    inLarge[found->second] = true;
    large.numbers.push_back(found->second);
    large.at.push_back(i);
  }
  for (std::size_t i = small.from; i < small.to; ++i) {
    if (!inLarge[numberOf[i - small.from]]) continue;
    small.numbers.push_back(numberOf[i - small.from]);
    small.at.push_back(i);
  }
}

// A part of the edit graph still to search: lines [a0, a1) of a against [b0, b1) of b.
struct Box {
  long a0, a1, b0, b1;
  bool minimal;  // no cost bound: the part is known to be cheap
};

// Where a box divides, and which of its two halves must be searched without the cost bound.
struct Division {
  long a, b;
  bool minimalBefore, minimalAfter;
};

class Search {
 public:
  Search(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
      : m_a(a),
        m_b(b),
        m_forward(a.size() + b.size() + 3),
        m_backward(a.size() + b.size() + 3),
        m_zero(long(b.size()) + 1),
        m_costBound(std::max(kLeastCostBound, long(std::sqrt(double(a.size() + b.size() + 3))))) {}

  // For each number of a, the index in b it is kept as, or -1.
  std::vector<long> Matches() {
    std::vector<long> match(m_a.size(), -1);
    std::vector<Box> boxes{{0, long(m_a.size()), 0, long(m_b.size()), false}};
    while (!boxes.empty()) {
      Box box = boxes.back();
      boxes.pop_back();
      while (box.a0 < box.a1 && box.b0 < box.b1 && A(box.a0) == B(box.b0)) match[std::size_t(box.a0++)] = box.b0++;
      while (box.a0 < box.a1 && box.b0 < box.b1 && A(box.a1 - 1) == B(box.b1 - 1)) match[std::size_t(--box.a1)] = --box.b1;
      if (box.a0 == box.a1 || box.b0 == box.b1) continue;  // the rest of one side is all added or removed
      const Division at = Divide(box);
      boxes.push_back({at.a, box.a1, at.b, box.b1, at.minimalAfter});
      boxes.push_back({box.a0, at.a, box.b0, at.b, at.minimalBefore});
    }
    return match;
  }

 private:
  std::uint32_t A(long x) const { return m_a[std::size_t(x)]; }
  std::uint32_t B(long y) const { return m_b[std::size_t(y)]; }
  // The furthest x reached on diagonal d (x - y) from the box's start, and back from its end.
  long& Forward(long d) { return m_forward[std::size_t(m_zero + d)]; }
  long& Backward(long d) { return m_backward[std::size_t(m_zero + d)]; }

  // Searches forward from the box's start and backward from its end, one edit at a time, until
  // the two paths meet: the meeting point lies on a shortest path. Past the cost bound (unless
  // the box must be minimal) it takes the point furthest along either search.
  Division Divide(const Box& box) {
    const long lowest = box.a0 - box.b1, highest = box.a1 - box.b0;  // the box's diagonals
    const long forwardMiddle = box.a0 - box.b0, backwardMiddle = box.a1 - box.b1;
    const bool odd = ((forwardMiddle - backwardMiddle) & 1) != 0;
    long forwardLow = forwardMiddle, forwardHigh = forwardMiddle;
    long backwardLow = backwardMiddle, backwardHigh = backwardMiddle;
    Forward(forwardMiddle) = box.a0;
    Backward(backwardMiddle) = box.a1;
    constexpr long kNever = std::numeric_limits<long>::max();
    for (long cost = 1;; ++cost) {
      // One edit more: the diagonals reached widen by one on each side, or narrow by one where
      // they met the box's edge (keeping their parity); the one just outside is never taken.
      if (forwardLow > lowest) {
        Forward(--forwardLow - 1) = -1;
      } else {
        ++forwardLow;
      }
      if (forwardHigh < highest) {
        Forward(++forwardHigh + 1) = -1;
      } else {
        --forwardHigh;
      }
      for (long d = forwardHigh; d >= forwardLow; d -= 2) {
        long x = Forward(d - 1) >= Forward(d + 1) ? Forward(d - 1) + 1 : Forward(d + 1);
        long y = x - d;
        while (x < box.a1 && y < box.b1 && A(x) == B(y)) ++x, ++y;
        Forward(d) = x;
        if (odd && backwardLow <= d && d <= backwardHigh && Backward(d) <= x) return {x, y, true, true};
      }
      // The same, back from the box's end.
      if (backwardLow > lowest) {
        Backward(--backwardLow - 1) = kNever;
      } else {
        ++backwardLow;
      }
      if (backwardHigh < highest) {
        Backward(++backwardHigh + 1) = kNever;
      } else {
        --backwardHigh;
      }
      for (long d = backwardHigh; d >= backwardLow; d -= 2) {
        long x = Backward(d - 1) < Backward(d + 1) ? Backward(d - 1) : Backward(d + 1) - 1;
        long y = x - d;
        while (x > box.a0 && y > box.b0 && A(x - 1) == B(y - 1)) --x, --y;
        Backward(d) = x;
        if (!odd && forwardLow <= d && d <= forwardHigh && x <= Forward(d)) return {x, y, true, true};
      }
      if (box.minimal || cost < m_costBound) continue;
      return Furthest(box, forwardLow, forwardHigh, backwardLow, backwardHigh);
    }
  }

  // The point furthest from the box's start that the forward search reached, or the one furthest
  // from its end that the backward search reached, whichever came further. The half it searched
  // costs at most the bound, so it is searched again without one.
  Division Furthest(const Box& box, long forwardLow, long forwardHigh, long backwardLow, long backwardHigh) {
    long forwardSum = -1, forwardX = -1;
    for (long d = forwardHigh; d >= forwardLow; d -= 2) {
      long x = std::min(Forward(d), box.a1), y = x - d;
      if (y > box.b1) x = box.b1 + d, y = box.b1;
      if (x + y > forwardSum) forwardSum = x + y, forwardX = x;
    }
    long backwardSum = std::numeric_limits<long>::max(), backwardX = -1;
    for (long d = backwardHigh; d >= backwardLow; d -= 2) {
      long x = std::max(Backward(d), box.a0), y = x - d;
      if (y < box.b0) x = box.b0 + d, y = box.b0;
      if (x + y < backwardSum) backwardSum = x + y, backwardX = x;
    }
    if (box.a1 + box.b1 - backwardSum < forwardSum - (box.a0 + box.b0)) {
      return {forwardX, forwardSum - forwardX, true, false};
    }
    return {backwardX, backwardSum - backwardX, false, true};
  }

  const std::vector<std::uint32_t>& m_a;
  const std::vector<std::uint32_t>& m_b;
  std::vector<long> m_forward, m_backward;
  long m_zero;  // the index of diagonal 0 in both
  long m_costBound;
};

}  // namespace

LineDiff::Lines LineDiff::Split(std::string_view text) {
  Lines lines;
  lines.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, next - start));
    start = next;
  }
  return lines;
}

std::vector<long> LineDiff::Matches(const Lines& a, const Lines& b) {
  std::vector<long> match(a.size(), -1);
  std::size_t head = 0, aEnd = a.size(), bEnd = b.size();
  while (head < aEnd && head < bEnd && a[head] == b[head]) {
    match[head] = long(head);
    ++head;
  }
  while (aEnd > head && bEnd > head && a[aEnd - 1] == b[bEnd - 1]) match[--aEnd] = long(--bEnd);
  Side aSide{a, head, aEnd, {}, {}}, bSide{b, head, bEnd, {}, {}};
  if (aEnd - head <= bEnd - head) {
    NumberLines(aSide, bSide);
  } else {
    NumberLines(bSide, aSide);
  }
  const std::vector<long> kept = Search(aSide.numbers, bSide.numbers).Matches();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] >= 0) match[aSide.at[i]] = long(bSide.at[std::size_t(kept[i])]);
  }
  return match;
}
