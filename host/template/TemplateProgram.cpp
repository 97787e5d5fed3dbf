// A template parsed once into a flat program of text, insertions, conditions and loops, which
// is then rendered against a dictionary in one pass.
#include "host/template/TemplateProgram.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "host/template/ByteSearch.h"
#include "host/template/HugePages.h"
#include "host/template/JavaLineScanner.h"
#include "host/template/JavaStringText.h"

namespace {

constexpr std::string_view kMark = "$$";
constexpr std::string_view kOr = " || ";

// Letters, '_' and '.'.
constexpr auto kKeyCharacters = [] {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = table[c - 'A' + 'a'] = true;
  table['_'] = table['.'] = true;
  return table;
}();

bool IsKeyCharacter(char c) { return kKeyCharacters[static_cast<unsigned char>(c)]; }

// Names are short: their hash takes a rotate and an xor for each byte, then one multiply.
constexpr std::uint64_t HashStep(std::uint64_t value, char c) {
  return ((value << 5) | (value >> 59)) ^ static_cast<unsigned char>(c);
}

constexpr std::size_t FinishHash(std::uint64_t value, std::size_t length) {
  value = (value ^ length) * 0x9E3779B97F4A7C15u;
  return static_cast<std::size_t>(value ^ (value >> 32));
}

std::size_t NameHash(std::string_view name) {
  std::uint64_t value = 0;
  for (const char c : name) value = HashStep(value, c);
  return FinishHash(value, name.size());
}

// Names are short: compared inline rather than through a call of memcmp.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

bool IsKeyName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return IsKeyCharacter(c); });
}

// A line without its LF or CR LF end.
std::string_view LineContent(std::string_view line) {
  if (line.ends_with('\n')) {
    line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
  }
  return line;
}

// The position of the next "$$" at or after from, or npos.
std::size_t FindMark(std::string_view text, std::size_t from) {
  // Marks are close together in templates, so an inline search beats a call of memchr.
  if (text.size() < kMark.size()) return std::string_view::npos;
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

constexpr std::size_t kHasMark = std::string_view::npos;

// Where the line that holds from ends: its LF, or the end of text; kHasMark when a "$$" comes
// first.
std::size_t DirectiveLineEnd(std::string_view text, std::size_t from) {
  const char* const end = text.data() + text.size();
  for (const char* at = text.data() + from;; ++at) {
    at = FindAnyOf<'$', '\n'>(at, end);
    if (at == end || *at == '\n') return static_cast<std::size_t>(at - text.data());
    if (at + 1 != end && at[1] == '$') return kHasMark;
  }
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

// The text between "WORD(" and the final ")" of a directive, if it has that form.
std::optional<std::string_view> Argument(std::string_view directive, std::string_view word) {
  if (directive.size() < word.size() + 2 || !directive.starts_with(word)) return std::nullopt;
  if (directive[word.size()] != '(' || !directive.ends_with(')')) return std::nullopt;
  return directive.substr(word.size() + 1, directive.size() - word.size() - 2);
}

// Notes the template line of each line end in text, which starts on template line `line`;
// with advance, each line end moves on to the next template line. Returns the line text ends on.
std::uint32_t NoteLineEnds(std::string_view text, std::uint32_t line, bool advance,
                           std::vector<std::uint32_t>& origins) {
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    origins.push_back(line);
    if (advance) ++line;
  }
  return line;
}

// The length in modified UTF-8 of the constant that the template text of a string literal gives,
// from just after its opening quote to its closing quote or the line end: escapes decoded,
// insertions left out.
std::size_t LiteralTextBytes(std::string_view text) {
  const auto hexValue = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::size_t bytes = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] != '"' && text[i] != '\n') {
    const auto c = static_cast<unsigned char>(text[i]);
    if (text.substr(i, kMark.size()) == kMark) {
      const std::size_t close = FindMark(text, i + kMark.size());
      if (close == std::string_view::npos) break;
      i = close + kMark.size();
      continue;
    }
    if (c != '\\' || i + 1 == text.size()) {
      // Raw text is UTF-8, which modified UTF-8 keeps but for NUL and the four-byte forms.
      bytes += c == 0 ? 2 : c >= 0xF0 ? 3 : 1;
      ++i;
      continue;
    }
    const char escaped = text[i + 1];
    if (escaped == 'u') {
      std::size_t at = i + 1;
      while (at < text.size() && text[at] == 'u') ++at;
      std::uint32_t unit = 0;
      int digits = 0;
      for (; digits < 4 && at + digits < text.size() && hexValue(text[at + digits]) >= 0; ++digits) {
        unit = unit << 4 | static_cast<std::uint32_t>(hexValue(text[at + digits]));
      }
      if (digits == 4) {
        bytes += ModifiedUtf8Length(unit);
        i = at + 4;
        continue;
      }
    } else if (escaped >= '0' && escaped <= '7') {
      // An octal escape: up to three digits, the first of a three-digit one at most 3.
      std::size_t at = i + 1;
      std::uint32_t value = 0;
      const std::size_t longest = escaped <= '3' ? 3 : 2;
      for (std::size_t n = 0; n < longest && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++n, ++at) {
        value = value * 8 + static_cast<std::uint32_t>(text[at] - '0');
      }
      bytes += ModifiedUtf8Length(value);
      i = at;
      continue;
    }
    // \b \t \n \f \r \" \' \\ stand for one ASCII character.
    bytes += 1;
    i += 2;
  }
  return bytes;
}

}  // namespace

class TemplateProgram::Parser {
 public:
  Parser(TemplateProgram& program, std::string_view text, bool javaLiterals)
      : m_program(program), m_strText(text), m_bJavaLiterals(javaLiterals) {}

  std::optional<TemplateError> Run();

 private:
  struct OpenBlock {
    bool bLoop;
    std::uint32_t at;  // where its directive starts
    std::uint32_t opening;  // index of the If or LoopBegin op
    std::uint32_t elseOp;  // index of its Else op, 0 while it has none (op 0 cannot be one)
  };

  // Adds the text [from, to) of ordinary lines, which holds no "$$".
  void AddOrdinaryText(std::size_t from, std::size_t to);
  // Parses the insertion whose "$$" is at position and moves position past it.
  std::optional<TemplateError> ParseInsertion(std::size_t& position);
  // What is wrong with the insertion whose "$$" is at open.
  TemplateError InsertionFault(std::size_t open) const;
  std::optional<TemplateError> ParseDirective(std::string_view directive);
  std::optional<TemplateError> OpenIf(std::string_view directive, std::string_view condition);
  std::optional<TemplateError> Else();
  std::optional<TemplateError> EndIf();
  std::optional<TemplateError> BeginLoop(std::string_view directive, std::string_view countKey);
  std::optional<TemplateError> EndLoop();
  // The error for a closing directive whose opening is not the innermost open block.
  TemplateError Unopened(std::string_view directive, std::string_view opening) const;

  std::uint32_t NextOp() const { return static_cast<std::uint32_t>(m_program.m_ops.size()); }
  Op& AddOp(OpKind kind, std::uint32_t first = 0, std::uint32_t count = 0);
  void AddText(std::string_view text);
  // The index of name in m_names, added when it is new; hash is NameHash(name).
  std::uint32_t NameIndex(std::string_view name, std::size_t hash);
  std::uint32_t NameIndex(std::string_view name) { return NameIndex(name, NameHash(name)); }
  TemplateError Error(std::string_view message) const {
    return m_program.ErrorAt(m_program.LineAt(m_nAt), message);
  }

  TemplateProgram& m_program;
  std::string_view m_strText;
  bool m_bJavaLiterals;
  JavaLineScanner m_scanner;  // where the ordinary text so far leaves Java's literals and comments
  std::uint32_t m_nLiteral = 0;  // the scanner's number of the literal of the last InsertLiteral
  std::uint32_t m_nAt = 0;  // where the directive, insertion or text being parsed starts
  std::vector<OpenBlock> m_blocks;
  // Open-addressing table of names (0: free): the low 32 bits of the name's hash above its
  // index plus one. Its size is a power of two.
  std::vector<std::uint64_t> m_nameSlots = std::vector<std::uint64_t>(64);
};

std::optional<TemplateError> TemplateProgram::Parser::Run() {
  const std::size_t size = m_strText.size();
  std::size_t position = 0;  // where the text not yet parsed starts
  while (position < size) {
    const std::size_t mark = FindMark(m_strText, position);
    if (mark == std::string_view::npos) {
      AddOrdinaryText(position, size);
      break;
    }
    AddOrdinaryText(position, mark);
    position = mark;
    m_nAt = static_cast<std::uint32_t>(mark);
    if (mark == 0 || m_strText[mark - 1] == '\n') {
      // A line that starts with "$$" is a comment, a directive, or an ordinary line.
      const bool comment = m_strText.substr(mark, 4) == "$$//";
      const std::size_t newline = comment ? m_strText.find('\n', mark) : DirectiveLineEnd(m_strText, mark + kMark.size());
      if (comment || newline != kHasMark) {
        const std::size_t end = newline >= size ? size : newline + 1;
        if (!comment) {
          if (auto error = ParseDirective(LineContent(m_strText.substr(mark, end - mark)))) return error;
        }
        position = end;
        continue;
      }
    }
    auto error = ParseInsertion(position);
    if (error) return error;
  }
  if (m_blocks.empty()) return std::nullopt;
  const OpenBlock& open = m_blocks.back();
  m_nAt = open.at;
  return Error(open.bLoop ? "$$BEGINLOOP without $$ENDLOOP" : "$$IF without $$ENDIF");
}

void TemplateProgram::Parser::AddOrdinaryText(std::size_t from, std::size_t to) {
  if (from == to) return;
  const std::string_view text = m_strText.substr(from, to - from);
  AddText(text);
  if (m_bJavaLiterals) m_scanner.Feed(text);
}

std::optional<TemplateError> TemplateProgram::Parser::ParseInsertion(std::size_t& position) {
  const std::size_t open = position;
  std::size_t close = open + kMark.size();
  std::uint64_t hash = 0;
  for (; close < m_strText.size() && IsKeyCharacter(m_strText[close]); ++close) hash = HashStep(hash, m_strText[close]);
  if (close == open + kMark.size() || m_strText.substr(close, kMark.size()) != kMark) {
    return InsertionFault(open);
  }
  const std::string_view key = m_strText.substr(open + kMark.size(), close - open - kMark.size());
  position = close + kMark.size();
  if (m_bJavaLiterals && m_scanner.AfterEscape()) {
    return Error("insertion of " + Quoted(key) + " right after a backslash in a string literal");
  }
  if (!m_bJavaLiterals || !m_scanner.InStringLiteral()) {
    AddOp(OpKind::Insert, NameIndex(key, FinishHash(hash, key.size())));
    return std::nullopt;
  }
  auto& literals = m_program.m_literals;
  if (literals.empty() || m_scanner.LiteralNumber() != m_nLiteral) {
    m_nLiteral = m_scanner.LiteralNumber();
    const auto start = static_cast<std::size_t>(m_scanner.LiteralStart() - m_strText.data());
    literals.push_back({NextOp(), LiteralTextBytes(m_strText.substr(start))});
  }
  AddOp(OpKind::InsertLiteral, NameIndex(key, FinishHash(hash, key.size())),
        static_cast<std::uint32_t>(literals.size() - 1));
  return std::nullopt;
}

TemplateError TemplateProgram::Parser::InsertionFault(std::size_t open) const {
  const std::size_t previousEnd = open == 0 ? std::string_view::npos : m_strText.rfind('\n', open - 1);
  const std::size_t lineStart = previousEnd == std::string_view::npos ? 0 : previousEnd + 1;
  const std::size_t newline = m_strText.find('\n', open);
  const std::size_t end = newline == std::string_view::npos ? m_strText.size() : newline + 1;
  const std::string_view content = LineContent(m_strText.substr(lineStart, end - lineStart));
  const std::size_t column = open - lineStart;
  const std::size_t close = FindMark(content, column + kMark.size());
  if (close == std::string_view::npos) {
    return Error("unpaired '$$' at column " + std::to_string(column + 1));
  }
  return Error("invalid key name " + Quoted(content.substr(column + kMark.size(), close - column - kMark.size())));
}

std::optional<TemplateError> TemplateProgram::Parser::ParseDirective(std::string_view directive) {
  const std::string_view body = directive.substr(kMark.size());
  if (body == "ELSE") return Else();
  if (body == "ENDIF") return EndIf();
  if (body == "ENDLOOP") return EndLoop();
  if (auto condition = Argument(body, "IF")) return OpenIf(directive, *condition);
  if (auto countKey = Argument(body, "BEGINLOOP")) return BeginLoop(directive, *countKey);
  std::size_t wordLength = 0;
  while (wordLength < body.size() && body[wordLength] >= 'A' && body[wordLength] <= 'Z') {
    ++wordLength;
  }
  const std::string_view word = body.substr(0, wordLength);
  const bool known = word == "IF" || word == "ELSE" || word == "ENDIF" || word == "BEGINLOOP" ||
                     word == "ENDLOOP";
  return Error((known ? "malformed directive " : "unknown directive ") + Quoted(directive));
}

std::optional<TemplateError> TemplateProgram::Parser::OpenIf(std::string_view directive,
                                                             std::string_view condition) {
  auto& conditions = m_program.m_conditions;
  const auto first = static_cast<std::uint32_t>(conditions.size());
  // Key names separated by " || ", each hashed while it is read.
  for (std::size_t at = 0;;) {
    const std::size_t start = at;
    std::uint64_t hash = 0;
    for (; at < condition.size() && IsKeyCharacter(condition[at]); ++at) hash = HashStep(hash, condition[at]);
    const bool last = at == condition.size();
    if (at == start || (!last && condition.substr(at, kOr.size()) != kOr)) {
      conditions.resize(first);
      return Error("malformed directive " + Quoted(directive));
    }
    const std::string_view key = condition.substr(start, at - start);
    conditions.push_back(NameIndex(key, FinishHash(hash, key.size())));
    if (last) break;
    at += kOr.size();
  }
  m_blocks.push_back({false, m_nAt, NextOp(), 0});
  AddOp(OpKind::If, first, static_cast<std::uint32_t>(conditions.size()) - first);
  return std::nullopt;
}

std::optional<TemplateError> TemplateProgram::Parser::Else() {
  if (m_blocks.empty() || m_blocks.back().bLoop) return Unopened("$$ELSE", "$$IF");
  OpenBlock& block = m_blocks.back();
  if (block.elseOp != 0) {
    return Error("second $$ELSE for the $$IF of line " + std::to_string(m_program.LineAt(block.at)));
  }
  block.elseOp = NextOp();
  AddOp(OpKind::Else);
  m_program.m_ops[block.opening].target = NextOp();
  return std::nullopt;
}

std::optional<TemplateError> TemplateProgram::Parser::EndIf() {
  if (m_blocks.empty() || m_blocks.back().bLoop) return Unopened("$$ENDIF", "$$IF");
  const OpenBlock block = m_blocks.back();
  m_blocks.pop_back();
  m_program.m_ops[block.elseOp != 0 ? block.elseOp : block.opening].target = NextOp();
  return std::nullopt;
}

std::optional<TemplateError> TemplateProgram::Parser::BeginLoop(std::string_view directive,
                                                                std::string_view countKey) {
  if (!IsKeyName(countKey)) return Error("malformed directive " + Quoted(directive));
  for (const OpenBlock& block : m_blocks) {
    if (block.bLoop) {
      return Error("$$BEGINLOOP inside the $$BEGINLOOP of line " + std::to_string(m_program.LineAt(block.at)));
    }
  }
  m_blocks.push_back({true, m_nAt, NextOp(), 0});
  AddOp(OpKind::LoopBegin, NameIndex(countKey));
  return std::nullopt;
}

std::optional<TemplateError> TemplateProgram::Parser::EndLoop() {
  if (m_blocks.empty() || !m_blocks.back().bLoop) return Unopened("$$ENDLOOP", "$$BEGINLOOP");
  const OpenBlock block = m_blocks.back();
  m_blocks.pop_back();
  AddOp(OpKind::LoopEnd).target = block.opening + 1;
  m_program.m_ops[block.opening].target = NextOp();
  return std::nullopt;
}

TemplateError TemplateProgram::Parser::Unopened(std::string_view directive,
                                                std::string_view opening) const {
  std::string message = std::string(directive) + " without " + std::string(opening);
  if (!m_blocks.empty()) {
    const OpenBlock& inner = m_blocks.back();
    message += inner.bLoop ? " inside the $$BEGINLOOP of line " : " inside the $$IF of line ";
    message += std::to_string(m_program.LineAt(inner.at));
  }
  return Error(message);
}

TemplateProgram::Op& TemplateProgram::Parser::AddOp(OpKind kind, std::uint32_t first,
                                                    std::uint32_t count) {
  return m_program.m_ops.emplace_back(Op{m_nAt, 0, first, count, kind});
}

void TemplateProgram::Parser::AddText(std::string_view text) {
  if (text.empty()) return;
  const auto offset = static_cast<std::uint32_t>(text.data() - m_strText.data());
  const auto length = static_cast<std::uint32_t>(text.size());
  auto& ops = m_program.m_ops;
  if (!ops.empty() && ops.back().kind == OpKind::Text && ops.back().first + ops.back().count == offset) {
    ops.back().count += length;
    return;
  }
  m_nAt = offset;
  AddOp(OpKind::Text, offset, length);
}

std::uint32_t TemplateProgram::Parser::NameIndex(std::string_view name, std::size_t hash) {
  auto& names = m_program.m_names;
  const auto hash32 = static_cast<std::uint32_t>(hash);
  if (2 * (names.size() + 1) > m_nameSlots.size()) {
    std::vector<std::uint64_t> slots(2 * m_nameSlots.size());
    for (const std::uint64_t entry : m_nameSlots) {
      if (entry == 0) continue;
      std::size_t slot = (entry >> 32) & (slots.size() - 1);
      while (slots[slot] != 0) slot = (slot + 1) & (slots.size() - 1);
      slots[slot] = entry;
    }
    m_nameSlots = std::move(slots);
  }
  std::size_t slot = hash32 & (m_nameSlots.size() - 1);
  for (std::uint64_t entry; (entry = m_nameSlots[slot]) != 0; slot = (slot + 1) & (m_nameSlots.size() - 1)) {
    const auto index = static_cast<std::uint32_t>(entry) - 1;
    if (entry >> 32 == hash32 && SameName(names[index], name)) return index;
  }
  const auto index = static_cast<std::uint32_t>(names.size());
  m_nameSlots[slot] = std::uint64_t{hash32} << 32 | (index + 1);
  names.push_back(name);
  return index;
}

Expected<TemplateProgram> TemplateProgram::Parse(std::string_view templateName,
                                                 std::string_view text, bool javaLiterals) {
  TemplateProgram program;
  program.m_strName = templateName;
  if (text.size() > UINT32_MAX) return program.ErrorAt(0, "template larger than 4 GiB");
  program.m_strText = text;
  program.m_ops.reserve(text.size() / 8);
  AdviseHugePages(program.m_ops.data(), program.m_ops.capacity() * sizeof(Op));
  if (auto error = Parser(program, text, javaLiterals).Run()) return std::move(*error);
  return program;
}

std::uint32_t TemplateProgram::LineAt(std::uint32_t at) const {
  return static_cast<std::uint32_t>(1 + CountByte(m_strText.data(), m_strText.data() + at, '\n'));
}

TemplateError TemplateProgram::ErrorAt(std::uint32_t line, std::string_view message) const {
  return {m_strName + ":" + std::to_string(line) + ": " + std::string(message)};
}

Expected<std::string> TemplateProgram::Render(const TemplateDictionary& dictionary,
                                              std::vector<std::uint32_t>* lineOrigins) const {
  // The dictionary does not change while rendering, so each name is looked up at most once
  // outside loops and once for each pass: lookups[name] outside, [(1 + PASS) * names + name] in
  // pass PASS.
  static const std::string kNotLookedUp;
  std::vector<const std::string*> lookups(m_names.size(), &kNotLookedUp);
  std::string indexedKey;
  bool bInLoop = false;
  unsigned nPass = 0;
  unsigned nCount = 0;
  // Inside a loop body, name stands for name_PASS.
  const auto keyOf = [&](std::uint32_t name) -> std::string_view {
    if (!bInLoop) return m_names[name];
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, nPass).ptr;
    indexedKey.assign(m_names[name]).append("_").append(digits, static_cast<std::size_t>(end - digits));
    return indexedKey;
  };
  const std::string** passLookups = lookups.data();  // the lookups of the current pass
  // Enters pass nPass of the loop, or leaves the loop when the count is reached.
  const auto enterPass = [&] {
    bInLoop = nPass < nCount;
    const std::size_t first = bInLoop ? (nPass + 1) * m_names.size() : 0;
    if (first + m_names.size() > lookups.size()) lookups.resize(first + m_names.size(), &kNotLookedUp);
    passLookups = lookups.data() + first;
  };
  const auto lookUp = [&](std::uint32_t name) __attribute__((always_inline)) -> const std::string* {
    const std::string*& known = passLookups[name];
    if (known != &kNotLookedUp) return known;
    const auto found = dictionary.find(keyOf(name));
    known = found == dictionary.end() ? nullptr : &found->second;
    return known;
  };

  // With lineOrigins, the template line of an op, from where the template's lines end.
  std::vector<std::uint32_t> lineEnds;
  for (std::size_t at = lineOrigins ? m_strText.find('\n') : std::string_view::npos; at != std::string_view::npos;
       at = m_strText.find('\n', at + 1)) {
    lineEnds.push_back(static_cast<std::uint32_t>(at));
  }
  const auto lineOf = [&](std::uint32_t at) {
    return static_cast<std::uint32_t>(1 + (std::lower_bound(lineEnds.begin(), lineEnds.end(), at) - lineEnds.begin()));
  };

  std::string out;
  out.reserve(2 * m_strText.size());
  AdviseHugePages(out.data(), out.capacity());
  std::uint32_t outputLine = 0;  // the template line the output's last line comes from
  std::size_t nLiteralBytes = 0;  // the constant of the literal being written, so far
  std::size_t index = 0;
  while (index < m_ops.size()) {
    const Op& op = m_ops[index];
    if (out.size() > kMaxOutputBytes) {
      return ErrorAt(LineAt(op.at), "output larger than " + std::to_string(kMaxOutputBytes >> 20) + " MiB");
    }
    switch (op.kind) {
      case OpKind::Text:
        out.append(m_strText.data() + op.first, op.count);
        // A text op runs over consecutive template lines, starting on the line of op.at.
        if (lineOrigins) {
          outputLine = NoteLineEnds({m_strText.data() + op.first, op.count}, lineOf(op.at), true, *lineOrigins);
        }
        ++index;
        // Text is mostly followed by an insertion: a plain one that is found is taken here,
        // without another dispatch.
        if (index < m_ops.size() && m_ops[index].kind == OpKind::Insert && !lineOrigins &&
            out.size() <= kMaxOutputBytes) {
          if (const std::string* value = lookUp(m_ops[index].first)) {
            out += *value;
            ++index;
          }
        }
        break;
      case OpKind::Insert:
      case OpKind::InsertLiteral: {
        const std::string* value = lookUp(op.first);
        if (!value) {
          return ErrorAt(LineAt(op.at), "key " + Quoted(keyOf(op.first)) + " is not in the dictionary");
        }
        if (lineOrigins) outputLine = NoteLineEnds(*value, lineOf(op.at), false, *lineOrigins);
        if (op.kind == OpKind::Insert) {
          out += *value;
          ++index;
          break;
        }
        const Literal& literal = m_literals[op.count];
        if (index == literal.firstOp) nLiteralBytes = literal.textBytes;
        // A valid value is no shorter in modified UTF-8 than in UTF-8, so one that passes the
        // limit already by its size is refused: it is measured for the message, not written.
        const bool bPastLimit = nLiteralBytes + value->size() > kMaxJavaLiteralBytes;
        const std::optional<std::size_t> valueBytes =
            bPastLimit ? JavaStringTextLength(*value) : AppendJavaStringText(out, *value);
        if (!valueBytes) {
          return ErrorAt(LineAt(op.at), "value of key " + Quoted(keyOf(op.first)) + " is not valid UTF-8");
        }
        nLiteralBytes += *valueBytes;
        if (nLiteralBytes > kMaxJavaLiteralBytes) {
          return TemplateError(ErrorAt(LineAt(op.at), "value of key " + Quoted(keyOf(op.first)) +
                                                    " makes a Java string literal of " + std::to_string(nLiteralBytes) +
                                                    " bytes, more than javac's " + std::to_string(kMaxJavaLiteralBytes))
                                   .message,
                               TemplateError::Kind::LiteralTooLong, std::string(keyOf(op.first)));
        }
        ++index;
        break;
      }
      case OpKind::If: {
        bool holds = false;
        for (std::uint32_t k = op.first; k < op.first + op.count && !holds; ++k) {
          holds = lookUp(m_conditions[k]) != nullptr;
        }
        index = holds ? index + 1 : op.target;
        break;
      }
      case OpKind::Else:
        index = op.target;
        break;
      case OpKind::LoopBegin: {
        const std::string* value = lookUp(op.first);
        const std::string countKey = "loop count key " + Quoted(m_names[op.first]);
        if (!value) return ErrorAt(LineAt(op.at), countKey + " is not in the dictionary");
        const char* first = value->data();
        const char* last = first + value->size();
        const auto [end, status] = std::from_chars(first, last, nCount);
        const bool digitsOnly = !value->empty() && end == last && *first >= '0' && *first <= '9';
        if (!digitsOnly) {
          return ErrorAt(LineAt(op.at), countKey + " holds " + Quoted(*value) + ", not a decimal number");
        }
        if (status != std::errc() || nCount > kMaxLoopCount) {
          return ErrorAt(LineAt(op.at), countKey + " holds " + Quoted(*value) + ", more than " +
                                      std::to_string(kMaxLoopCount));
        }
        nPass = 0;
        enterPass();
        index = bInLoop ? index + 1 : op.target;
        break;
      }
      case OpKind::LoopEnd:
        ++nPass;
        enterPass();
        index = bInLoop ? op.target : index + 1;
        break;
    }
  }
  if (lineOrigins && !out.empty() && out.back() != '\n') lineOrigins->push_back(outputLine);
  return out;
}
