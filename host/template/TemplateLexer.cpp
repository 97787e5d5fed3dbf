// Splits a template into tokens.
#include "host/template/TemplateLexer.h"

#include "host/template/ByteSearch.h"
#include "host/template/KeyNames.h"

namespace {

constexpr std::string_view kMark = "$$";
// Cannot be taken for a line end, which is at most the size of the text.
constexpr std::size_t kHasMark = std::string_view::npos;

// Where the line that holds from ends: its LF, or the end of text; kHasMark when a "$$" comes
// first.
std::size_t DirectiveLineEnd(std::string_view text, std::size_t from) {
  const char* const end = text.data() + text.size();
  for (const char* at = text.data() + from;; ++at) {
    at = FindAnyOf<'$', '\n'>(at, end);
    if (at == end || *at == '\n') return static_cast<std::size_t>(at - text.data());
    // A single '$' does not end the search, and one as the last byte has no partner to look at.
    if (at + 1 != end && at[1] == '$') return kHasMark;
  }
}

// A line without its LF or CR LF end.
std::string_view LineContent(std::string_view line) {
  if (line.ends_with('\n')) {
    line.remove_suffix(1);
    // A CR goes only together with an LF; at the end of a text without LF it stays part of the
    // line.
    if (line.ends_with('\r')) line.remove_suffix(1);
  }
  return line;
}

bool IsDirectiveWord(std::string_view word) {
  return word == "IF" || word == "ELSE" || word == "ENDIF" || word == "BEGINLOOP" || word == "ENDLOOP";
}

}  // namespace

std::size_t FindMark(std::string_view text, std::size_t from) {
  // Marks are close together in templates, so an inline search beats a call of memchr.
  if (text.size() < kMark.size()) return std::string_view::npos;
  // Leaving the last byte out of the search keeps text[at + 1] below in range. In "a$b$$" the '$'
  // at 1 is passed over and 3 is returned.
  const char* const last = text.data() + text.size() - 1;  // a mark starts before it
  while (from + 1 < text.size()) {
    const char* dollar = FindAnyOf<'$'>(text.data() + from, last);
    if (dollar == last) return std::string_view::npos;
    const auto at = static_cast<std::size_t>(dollar - text.data());
    if (text[at + 1] == '$') return at;
    from = at + 1;
  }
  return std::string_view::npos;
}

// Ordinary text before a mark is returned first, and the mark itself on the next call. "ab$$K$$"
// gives Text "ab" at 0, then Insertion "K" at 2, then End, which every later call repeats.
TemplateToken TemplateLexer::Next() {
  using Kind = TemplateToken::Kind;
  const std::size_t size = m_text.size();
  while (m_position < size) {
    // A mark found while returning text is kept for the next call, so the same stretch is not
    // searched twice.
    if (m_mark == kNotSought) {
      const std::size_t mark = FindMark(m_text, m_position);
      m_mark = mark == std::string_view::npos ? size : mark;
    }
    const std::size_t mark = m_mark;
    if (mark > m_position) {
      const TemplateToken text{Kind::Text, static_cast<std::uint32_t>(m_position),
                               m_text.substr(m_position, mark - m_position)};
      m_position = mark;
      return text;
    }
    // The mark is about to be used up; the next search must start from wherever this token leaves
    // m_position.
    m_mark = kNotSought;
    if (mark == 0 || m_text[mark - 1] == '\n') {
      // Tested before the directive form, because a comment may hold further "$$" and would then
      // be read as an insertion. The line goes with its LF, so it leaves no empty line behind.
      if (m_text.substr(mark, 4) == "$$//") {
        const std::size_t newline = m_text.find('\n', mark);
        m_position = newline == std::string_view::npos ? size : newline + 1;
        continue;
      }
      const std::size_t lineEnd = DirectiveLineEnd(m_text, mark + kMark.size());
      // A second "$$" on the line, as in "$$KEY$$ x", makes it ordinary text that starts with an
      // insertion.
      if (lineEnd != kHasMark) return Directive(mark, lineEnd);
    }
    return Insertion(mark);
  }
  return {Kind::End, static_cast<std::uint32_t>(size), {}};
}

TemplateToken TemplateLexer::Directive(std::size_t mark, std::size_t lineEnd) {
  using Kind = TemplateToken::Kind;
  // The LF belongs to the directive, so the text that follows starts on the next line.
  const std::size_t end = lineEnd >= m_text.size() ? m_text.size() : lineEnd + 1;
  m_position = end;
  const std::string_view directive = LineContent(m_text.substr(mark, end - mark));
  TemplateToken token{Kind::UnknownDirective, static_cast<std::uint32_t>(mark), directive};
  // A word of capitals, then nothing or an argument in parentheses.
  const std::string_view body = directive.substr(kMark.size());
  std::size_t wordLength = 0;
  while (wordLength < body.size() && body[wordLength] >= 'A' && body[wordLength] <= 'Z') ++wordLength;
  const std::string_view word = body.substr(0, wordLength);
  const std::string_view rest = body.substr(wordLength);
  const bool bare = rest.empty();
  // The size test comes first because front and back need a non-empty view. "()" passes with an
  // empty argument, which the parser turns down.
  const bool argued = rest.size() >= 2 && rest.front() == '(' && rest.back() == ')';
  if (argued) token.argument = rest.substr(1, rest.size() - 2);
  if (word == "IF" && argued) {
    token.kind = Kind::If;
  } else if (word == "BEGINLOOP" && argued) {
    token.kind = Kind::BeginLoop;
  } else if (word == "ELSE" && bare) {
    token.kind = Kind::Else;
  } else if (word == "ENDIF" && bare) {
    token.kind = Kind::EndIf;
  } else if (word == "ENDLOOP" && bare) {
    // Reached by a known word in a wrong form, such as "$$IF" or "$$ELSE(x)". "$$IFX" is read as
    // the word IFX and stays unknown.
    token.kind = Kind::EndLoop;
  } else if (IsDirectiveWord(word)) {
    token.kind = Kind::MalformedDirective;
  }
  return token;
}

// Reads the key and its hash in one pass; only a non-empty run of key characters closed directly
// by "$$" moves m_position on.
TemplateToken TemplateLexer::Insertion(std::size_t mark) {
  std::size_t close = mark + kMark.size();
  std::uint64_t hash = 0;
  for (; close < m_text.size() && IsKeyCharacter(m_text[close]); ++close) hash = HashStep(hash, m_text[close]);
  if (close == mark + kMark.size() || m_text.substr(close, kMark.size()) != kMark) return BadInsertion(mark);
  const std::string_view key = m_text.substr(mark + kMark.size(), close - mark - kMark.size());
  m_position = close + kMark.size();
  return {TemplateToken::Kind::Insertion, static_cast<std::uint32_t>(mark), key, {},
          FinishHash(hash, key.size())};
}

// Leaves m_position at the mark, so another call of Next would give the same token again; the
// caller has to stop here.
TemplateToken TemplateLexer::BadInsertion(std::size_t mark) const {
  const std::size_t newline = m_text.find('\n', mark);
  const std::size_t lineEnd = newline == std::string_view::npos ? m_text.size() : newline + 1;
  const std::string_view rest = LineContent(m_text.substr(mark, lineEnd - mark));
  // The search stays within the line, so a mark further down cannot pair with this one. "$$A B$$"
  // gives InvalidKey "A B", while "$$A B" gives UnpairedMark.
  const std::size_t close = FindMark(rest, kMark.size());
  const auto at = static_cast<std::uint32_t>(mark);
  if (close == std::string_view::npos) return {TemplateToken::Kind::UnpairedMark, at, rest};
  return {TemplateToken::Kind::InvalidKey, at, rest.substr(kMark.size(), close - kMark.size())};
}

// Counts bytes, not characters. The search for the LF starts before at, so an LF at that offset
// still belongs to its own line. In "ab\ncd" offset 4 follows the LF at 2 and is column 2.
std::size_t TemplateLexer::ColumnAt(std::size_t at) const {
  const std::size_t previousEnd = at == 0 ? std::string_view::npos : m_text.rfind('\n', at - 1);
  return at - (previousEnd == std::string_view::npos ? 0 : previousEnd + 1) + 1;
}
