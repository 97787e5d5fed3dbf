// A template parsed once into a flat program of text, insertions, conditions and loops, which
// is then rendered against a dictionary in one pass.
#include "host/template/TemplateProgram.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "host/template/JavaLineScanner.h"
#include "host/template/JavaStringText.h"

namespace {

constexpr std::string_view kMark = "$$";
constexpr std::string_view kOr = " || ";

bool IsKeyName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && c != '_' && c != '.') return false;
  }
  return true;
}

// The position of the next "$$" at or after from, or npos.
std::size_t FindMark(std::string_view text, std::size_t from) {
  while (from + 1 < text.size()) {
    const void* dollar = std::memchr(text.data() + from, '$', text.size() - from - 1);
    if (!dollar) return std::string_view::npos;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(dollar) - text.data());
    if (text[at + 1] == '$') return at;
    from = at + 1;
  }
  return std::string_view::npos;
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

}  // namespace

class TemplateProgram::Parser {
 public:
  Parser(TemplateProgram& program, std::string_view text, bool javaLiterals)
      : m_program(program), m_text(text), m_bJavaLiterals(javaLiterals) {}

  std::optional<TemplateError> Run();

 private:
  struct OpenBlock {
    bool bLoop;
    std::uint32_t line;
    std::uint32_t opening;  // index of the If or LoopBegin op
    std::optional<std::uint32_t> elseOp;
  };

  std::optional<TemplateError> ParseOrdinaryLine(std::string_view line, std::string_view content);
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
  std::uint32_t NameIndex(std::string_view name);
  TemplateError Error(std::string_view message) const { return m_program.ErrorAt(m_nLine, message); }

  TemplateProgram& m_program;
  std::string_view m_text;
  bool m_bJavaLiterals;
  JavaLineScanner m_scanner;  // where the ordinary lines so far leave Java's block comments
  std::uint32_t m_nLine = 0;
  std::vector<OpenBlock> m_blocks;
  // Open-addressing table of name indices plus one (0: free); its size is a power of two.
  std::vector<std::uint32_t> m_nameSlots = std::vector<std::uint32_t>(64);
};

std::optional<TemplateError> TemplateProgram::Parser::Run() {
  std::size_t position = 0;
  while (position < m_text.size()) {
    ++m_nLine;
    const std::size_t newline = m_text.find('\n', position);
    const std::size_t end = newline == std::string_view::npos ? m_text.size() : newline + 1;
    const std::string_view line = m_text.substr(position, end - position);
    position = end;
    std::string_view content = line;
    if (content.ends_with('\n')) {
      content.remove_suffix(1);
      if (content.ends_with('\r')) content.remove_suffix(1);
    }
    if (content.starts_with("$$//")) continue;
    const bool directive =
        content.starts_with(kMark) && FindMark(content, kMark.size()) == std::string_view::npos;
    auto error = directive ? ParseDirective(content) : ParseOrdinaryLine(line, content);
    if (error) return error;
  }
  if (m_blocks.empty()) return std::nullopt;
  const OpenBlock& open = m_blocks.back();
  m_nLine = open.line;
  return Error(open.bLoop ? "$$BEGINLOOP without $$ENDLOOP" : "$$IF without $$ENDIF");
}

std::optional<TemplateError> TemplateProgram::Parser::ParseOrdinaryLine(std::string_view line,
                                                                        std::string_view content) {
  if (m_bJavaLiterals) m_scanner.NextLine();
  std::size_t done = 0;
  for (;;) {
    const std::size_t open = FindMark(content, done);
    if (open == std::string_view::npos) break;
    const std::size_t close = FindMark(content, open + kMark.size());
    if (close == std::string_view::npos) {
      return Error("unpaired '$$' at column " + std::to_string(open + 1));
    }
    const std::string_view key = content.substr(open + kMark.size(), close - open - kMark.size());
    if (!IsKeyName(key)) return Error("invalid key name " + Quoted(key));
    const std::string_view before = content.substr(done, open - done);
    AddText(before);
    bool literal = false;
    if (m_bJavaLiterals) {
      m_scanner.Feed(before);
      if (m_scanner.AfterEscape()) {
        return Error("insertion of " + Quoted(key) + " right after a backslash in a string literal");
      }
      literal = m_scanner.InStringLiteral();
    }
    AddOp(literal ? OpKind::InsertLiteral : OpKind::Insert, NameIndex(key));
    done = close + kMark.size();
  }
  AddText(line.substr(done));
  if (m_bJavaLiterals) m_scanner.Feed(content.substr(done));
  return std::nullopt;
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
  for (;;) {
    const std::size_t separator = condition.find(kOr);
    const std::string_view key = condition.substr(0, separator);
    if (!IsKeyName(key)) {
      conditions.resize(first);
      return Error("malformed directive " + Quoted(directive));
    }
    conditions.push_back(NameIndex(key));
    if (separator == std::string_view::npos) break;
    condition.remove_prefix(separator + kOr.size());
  }
  m_blocks.push_back({false, m_nLine, NextOp(), std::nullopt});
  AddOp(OpKind::If, first, static_cast<std::uint32_t>(conditions.size()) - first);
  return std::nullopt;
}

std::optional<TemplateError> TemplateProgram::Parser::Else() {
  if (m_blocks.empty() || m_blocks.back().bLoop) return Unopened("$$ELSE", "$$IF");
  OpenBlock& block = m_blocks.back();
  if (block.elseOp) {
    return Error("second $$ELSE for the $$IF of line " + std::to_string(block.line));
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
  m_program.m_ops[block.elseOp ? *block.elseOp : block.opening].target = NextOp();
  return std::nullopt;
}

std::optional<TemplateError> TemplateProgram::Parser::BeginLoop(std::string_view directive,
                                                                std::string_view countKey) {
  if (!IsKeyName(countKey)) return Error("malformed directive " + Quoted(directive));
  for (const OpenBlock& block : m_blocks) {
    if (block.bLoop) {
      return Error("$$BEGINLOOP inside the $$BEGINLOOP of line " + std::to_string(block.line));
    }
  }
  m_blocks.push_back({true, m_nLine, NextOp(), std::nullopt});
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
    message += std::to_string(inner.line);
  }
  return Error(message);
}

TemplateProgram::Op& TemplateProgram::Parser::AddOp(OpKind kind, std::uint32_t first,
                                                    std::uint32_t count) {
  return m_program.m_ops.emplace_back(Op{m_nLine, 0, first, count, kind});
}

void TemplateProgram::Parser::AddText(std::string_view text) {
  if (text.empty()) return;
  const auto offset = static_cast<std::uint32_t>(text.data() - m_text.data());
  const auto length = static_cast<std::uint32_t>(text.size());
  auto& ops = m_program.m_ops;
  if (!ops.empty() && ops.back().kind == OpKind::Text && ops.back().first + ops.back().count == offset) {
    ops.back().count += length;
    return;
  }
  AddOp(OpKind::Text, offset, length);
}

std::uint32_t TemplateProgram::Parser::NameIndex(std::string_view name) {
  const auto hash = [](std::string_view text) {
    std::uint64_t value = 14695981039346656037u;  // FNV-1a
    for (const char c : text) value = (value ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return static_cast<std::size_t>(value);
  };
  auto& names = m_program.m_names;
  if (2 * (names.size() + 1) > m_nameSlots.size()) {
    std::vector<std::uint32_t> slots(2 * m_nameSlots.size());
    for (std::uint32_t index = 0; index < names.size(); ++index) {
      std::size_t slot = hash(names[index]) & (slots.size() - 1);
      while (slots[slot] != 0) slot = (slot + 1) & (slots.size() - 1);
      slots[slot] = index + 1;
    }
    m_nameSlots = std::move(slots);
  }
  std::size_t slot = hash(name) & (m_nameSlots.size() - 1);
  while (m_nameSlots[slot] != 0) {
    if (names[m_nameSlots[slot] - 1] == name) return m_nameSlots[slot] - 1;
    slot = (slot + 1) & (m_nameSlots.size() - 1);
  }
  m_nameSlots[slot] = static_cast<std::uint32_t>(names.size()) + 1;
  names.push_back(name);
  return m_nameSlots[slot] - 1;
}

Expected<TemplateProgram> TemplateProgram::Parse(std::string_view templateName,
                                                 std::string_view text, bool javaLiterals) {
  TemplateProgram program;
  program.m_strName = templateName;
  if (text.size() > UINT32_MAX) return program.ErrorAt(0, "template larger than 4 GiB");
  program.m_text = text;
  program.m_ops.reserve(text.size() / 8);
  if (auto error = Parser(program, text, javaLiterals).Run()) return std::move(*error);
  return program;
}

TemplateError TemplateProgram::ErrorAt(std::uint32_t line, std::string_view message) const {
  return {m_strName + ":" + std::to_string(line) + ": " + std::string(message)};
}

Expected<std::string> TemplateProgram::Render(const TemplateDictionary& dictionary,
                                              std::vector<std::uint32_t>* lineOrigins) const {
  // The dictionary does not change while rendering, so each name is looked up at most once
  // outside loops and once for each pass: lookups[name][0] outside, [1 + PASS] in pass PASS.
  static const std::string kNotLookedUp;
  std::vector<std::vector<const std::string*>> lookups(m_names.size());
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
  const auto lookUp = [&](std::uint32_t name) -> const std::string* {
    const std::size_t slot = bInLoop ? nPass + 1 : 0;
    auto& known = lookups[name];
    if (known.size() <= slot) known.resize(slot + 1, &kNotLookedUp);
    if (known[slot] != &kNotLookedUp) return known[slot];
    const auto found = dictionary.find(keyOf(name));
    known[slot] = found == dictionary.end() ? nullptr : &found->second;
    return known[slot];
  };

  std::string out;
  out.reserve(2 * m_text.size());
  std::uint32_t outputLine = 0;  // the template line the output's last line comes from
  std::size_t index = 0;
  while (index < m_ops.size()) {
    const Op& op = m_ops[index];
    if (out.size() > kMaxOutputBytes) {
      return ErrorAt(op.line, "output larger than " + std::to_string(kMaxOutputBytes >> 20) + " MiB");
    }
    switch (op.kind) {
      case OpKind::Text:
        out.append(m_text.data() + op.first, op.count);
        // A text op runs over consecutive template lines, starting on op.line.
        if (lineOrigins) {
          outputLine = NoteLineEnds({m_text.data() + op.first, op.count}, op.line, true, *lineOrigins);
        }
        ++index;
        break;
      case OpKind::Insert:
      case OpKind::InsertLiteral: {
        const std::string* value = lookUp(op.first);
        if (!value) {
          return ErrorAt(op.line, "key " + Quoted(keyOf(op.first)) + " is not in the dictionary");
        }
        if (lineOrigins) outputLine = NoteLineEnds(*value, op.line, false, *lineOrigins);
        if (op.kind == OpKind::Insert) {
          out += *value;
        } else if (!AppendJavaStringText(out, *value)) {
          return ErrorAt(op.line, "value of key " + Quoted(keyOf(op.first)) + " is not valid UTF-8");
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
        if (!value) return ErrorAt(op.line, countKey + " is not in the dictionary");
        const char* first = value->data();
        const char* last = first + value->size();
        const auto [end, status] = std::from_chars(first, last, nCount);
        const bool digitsOnly = !value->empty() && end == last && *first >= '0' && *first <= '9';
        if (!digitsOnly) {
          return ErrorAt(op.line, countKey + " holds " + Quoted(*value) + ", not a decimal number");
        }
        if (status != std::errc() || nCount > kMaxLoopCount) {
          return ErrorAt(op.line, countKey + " holds " + Quoted(*value) + ", more than " +
                                      std::to_string(kMaxLoopCount));
        }
        nPass = 0;
        bInLoop = nCount > 0;
        index = bInLoop ? index + 1 : op.target;
        break;
      }
      case OpKind::LoopEnd:
        ++nPass;
        bInLoop = nPass < nCount;
        index = bInLoop ? op.target : index + 1;
        break;
    }
  }
  if (lineOrigins && !out.empty() && out.back() != '\n') lineOrigins->push_back(outputLine);
  return out;
}
