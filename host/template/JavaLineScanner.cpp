// Follows Java source text far enough to tell whether a point of it lies inside a string
// literal, and which concatenation that literal stands in. Only the bytes that can change the
// state are looked at one by one.
#include "host/template/JavaLineScanner.h"

#include <array>
#include <cstring>

#include "host/template/ByteSearch.h"

void JavaLineScanner::Feed(std::string_view piece) {
  const char* at = piece.data();
  const char* const end = at + piece.size();
  if (at == end) return;
  if (m_bPendingHalf) {
    m_bPendingHalf = false;
    if (m_state == State::Code && *at == '/') {
      m_state = State::LineComment;
      ++at;
    } else if (m_state == State::Code && *at == '*') {
      m_state = State::BlockComment;
      ++at;
    } else if (m_state == State::BlockComment && *at == '/') {
      m_state = State::Code;
      ++at;
    }
  }
  while (at != end) {
    switch (m_state) {
      case State::Code: at = ScanCode(at, end); break;
      case State::String:
      case State::Char: at = ScanQuoted(at, end); break;
      case State::BlockComment: at = ScanBlockComment(at, end); break;
      case State::LineComment: {
        const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (newline == nullptr) return;
        at = static_cast<const char*>(newline) + 1;
        m_state = State::Code;
        break;
      }
    }
  }
}

namespace {

// The bytes of code that open a literal or comment or that change a concatenation.
constexpr auto kCodeStops = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : std::string_view("\"'/+();,=")) table[c] = true;
  return table;
}();

bool IsCodeStop(char c) { return kCodeStops[static_cast<unsigned char>(c)]; }

byte_search::Block CodeStops(byte_search::Block block) {
  return byte_search::Matches<'"', '\'', '/', '+', '(', ')', ';', ',', '='>(block);
}

}  // namespace

const char* JavaLineScanner::ScanCode(const char* at, const char* end) {
  using namespace byte_search;
  const char* const start = at;
  // Stops are frequent in code: each block is classified once and its stops taken in turn.
  // The last block of a piece may be read past the piece's end while it lies within the text.
  for (; at < end && m_pTextEnd - at >= static_cast<std::ptrdiff_t>(kBlockSize); at += kBlockSize) {
    unsigned lanes = SetLanes(CodeStops(Load(at)));
    if (end - at < static_cast<std::ptrdiff_t>(kBlockSize)) lanes &= (1u << (end - at)) - 1;
    for (; lanes != 0; lanes &= lanes - 1) {
      if (const char* next = CodeStop(at + __builtin_ctz(lanes), start, end)) return next;
    }
  }
  for (; at < end; ++at) {
    if (IsCodeStop(*at)) {
      if (const char* next = CodeStop(at, start, end)) return next;
    }
  }
  return end;
}

const char* JavaLineScanner::CodeStop(const char* at, const char* pieceStart, const char* end) {
  const char c = *at++;
  switch (c) {
    case '"':
      m_state = State::String;
      OpenLiteral(at);
      return at;
    case '\'':
      m_state = State::Char;
      return at;
    case '/':
      if (at == end) {
        m_bPendingHalf = true;
        return at;
      }
      if (*at != '/' && *at != '*') return nullptr;
      // A '*' that opens a comment cannot close it too.
      m_state = *at == '/' ? State::LineComment : State::BlockComment;
      return at + 1;
    case '+': ++m_open.back().pluses; return nullptr;
    case '(': OpenDepth(at, pieceStart); return nullptr;
    case ')': CloseDepth(); return nullptr;
    case '=':
      // "+=" takes the left side as an operand of the concatenation on its right.
      if (at - 1 == pieceStart || at[-2] != '+') Break();
      return nullptr;
    default: Break(); return nullptr;
  }
}

void JavaLineScanner::OpenLiteral(const char* text) {
  ++m_open.back().literals;
  m_literals.push_back(text);
}

void JavaLineScanner::OpenDepth(const char* at, const char* pieceStart) {
  // Parentheses after a name, ')' or ']' hold a call's arguments or an index; others group (so
  // does a '(' whose piece of text holds nothing before it: the one that joins more is assumed).
  const char* before = at - 1;
  while (before != pieceStart && (before[-1] == ' ' || before[-1] == '\t' || before[-1] == '\n' || before[-1] == '\r')) {
    --before;
  }
  const char previous = before == pieceStart ? '\0' : before[-1];
  const bool name = (previous >= 'a' && previous <= 'z') || (previous >= 'A' && previous <= 'Z') ||
                    (previous >= '0' && previous <= '9') || previous == '_' || previous == '$';
  // "return (" is no call.
  constexpr std::string_view kReturn = "return";
  const bool afterReturn = before - pieceStart >= static_cast<std::ptrdiff_t>(kReturn.size()) &&
                           std::string_view(before - kReturn.size(), kReturn.size()) == kReturn;
  OpenConcatenation& open = m_open.emplace_back();
  open.firstLiteral = m_literals.size();
  open.bGrouping = afterReturn || (!name && previous != ')' && previous != ']');
}

void JavaLineScanner::CloseDepth() {
  if (m_open.size() == 1) {
    Break();  // a ')' without its '(' ends the concatenation
    return;
  }
  if (!m_open.back().bGrouping || m_open.back().bBroken) {
    CloseConcatenation();
    m_open.pop_back();
    return;
  }
  // The group's operands and literals are the outer concatenation's.
  const OpenConcatenation inner = m_open.back();
  m_open.pop_back();
  OpenConcatenation& outer = m_open.back();
  outer.pluses += inner.pluses;
  outer.literals += inner.literals;
  if (inner.constant == kNoConstant) return;
  if (outer.constant == kNoConstant) {
    outer.constant = inner.constant;
  } else {
    m_tagged.push_back({inner.constant, outer.constant, 0, 0, 0});
  }
}

void JavaLineScanner::Break() {
  CloseConcatenation();
  OpenConcatenation& open = m_open.back();
  open.bBroken = true;
  open.pluses = 0;
  open.literals = 0;
  open.firstLiteral = m_literals.size();
  open.constant = kNoConstant;
}

void JavaLineScanner::CloseConcatenation() {
  const OpenConcatenation& open = m_open.back();
  if (open.constant != kNoConstant) {
    const std::uint32_t operands = open.pluses + 1;
    const auto first = static_cast<std::uint32_t>(m_taggedLiterals.size());
    m_taggedLiterals.insert(m_taggedLiterals.end(), m_literals.begin() + static_cast<std::ptrdiff_t>(open.firstLiteral),
                            m_literals.end());
    m_tagged.push_back({open.constant, open.constant, operands > open.literals ? operands - open.literals : 0, first,
                        static_cast<std::uint32_t>(m_taggedLiterals.size()) - first});
  }
  m_literals.resize(open.firstLiteral);
}

std::uint32_t JavaLineScanner::ConstantOfLiteral() {
  std::uint32_t& constant = m_open.back().constant;
  if (constant == kNoConstant) constant = m_nConstants++;
  return constant;
}

void JavaLineScanner::Finish() {
  while (m_open.size() > 1) CloseDepth();
  Break();
}

const char* JavaLineScanner::ScanQuoted(const char* at, const char* end) {
  if (m_bEscape) {
    m_bEscape = false;
    // A line end is never escaped: it ends the literal.
    if (*at != '\n') return at + 1;
  }
  at = m_state == State::String ? FindAnyOf<'"', '\\', '\n'>(at, end) : FindAnyOf<'\'', '\\', '\n'>(at, end);
  if (at == end) return end;
  if (*at == '\\') {
    m_bEscape = true;
    return at + 1;
  }
  m_state = State::Code;
  return at + 1;
}

const char* JavaLineScanner::ScanBlockComment(const char* at, const char* end) {
  for (;;) {
    const void* star = std::memchr(at, '*', static_cast<std::size_t>(end - at));
    if (star == nullptr) return end;
    at = static_cast<const char*>(star) + 1;
    if (at == end) {
      m_bPendingHalf = true;
      return end;
    }
    if (*at == '/') {
      m_state = State::Code;
      return at + 1;
    }
  }
}
