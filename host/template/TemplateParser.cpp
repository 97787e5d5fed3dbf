// Builds the syntax tree of a template from its tokens.
#include "host/template/TemplateParser.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/template/HugePages.h"
#include "host/template/JavaLineScanner.h"
#include "host/template/JavaStringText.h"
#include "host/template/KeyNames.h"
#include "host/template/TemplateLexer.h"

namespace {

// Matched exactly, with one space on each side: "A||B" is a malformed condition.
constexpr std::string_view kOr = " || ";

using Kind = TemplateToken::Kind;
using Node = TemplateSyntax::Node;
using NodeKind = TemplateSyntax::NodeKind;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the constant that the template text of a string literal gives, from just after
// its opening quote to its closing quote or the line end: escapes decoded, insertions left out.
JavaStringLength LiteralTextLength(std::string_view text) {
  JavaStringLength length;
  std::size_t i = 0;
  while (i < text.size() && text[i] != '"' && text[i] != '\n') {
    const auto c = static_cast<unsigned char>(text[i]);
    // Without this step the marks and the key name would count as characters of the constant.
    if (text.substr(i, 2) == "$$") {
      const std::size_t close = FindMark(text, i + 2);
      if (close == std::string_view::npos) break;
      i = close + 2;
      continue;
    }
    if (c != '\\' || i + 1 == text.size()) {
      // Raw text is UTF-8, which modified UTF-8 keeps but for NUL and the four-byte forms (a
      // surrogate pair); a continuation byte adds no unit.
      length.bytes += c == 0 ? 2 : c >= 0xF0 ? 3 : 1;
      length.units += (c & 0xC0) == 0x80 ? 0 : c >= 0xF0 ? 2 : 1;
      ++i;
      continue;
    }
    const char escaped = text[i + 1];
    if (escaped == 'u') {
      // Java allows more than one 'u' in a Unicode escape, so all of them are passed over before
      // the digits.
      std::size_t at = i + 1;
      while (at < text.size() && text[at] == 'u') ++at;
      std::uint32_t unit = 0;
      int digits = 0;
      for (; digits < 4 && at + digits < text.size() && HexValue(text[at + digits]) >= 0; ++digits) {
        unit = unit << 4 | static_cast<std::uint32_t>(HexValue(text[at + digits]));
      }
      // With fewer than four hex digits the text is not a Unicode escape and falls to the
      // two-character count below.
      if (digits == 4) {
        length += {ModifiedUtf8Length(unit), 1};
        i = at + 4;
        continue;
      }
    } else if (escaped >= '0' && escaped <= '7') {
      // An octal escape: up to three digits, the first of a three-digit one at most 3.
      std::size_t at = i + 1;
      std::uint32_t value = 0;
      // "\377" is one character, 255, of two bytes in modified UTF-8. "\400" is "\40", a space,
      // and then a plain '0'.
      const std::size_t longest = escaped <= '3' ? 3 : 2;
      for (std::size_t n = 0; n < longest && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++n, ++at) {
        value = value * 8 + static_cast<std::uint32_t>(text[at] - '0');
      }
      length += {ModifiedUtf8Length(value), 1};
      i = at;
      continue;
    }
    // \b \t \n \f \r \" \' \\ stand for one ASCII character.
    length += {1, 1};
    i += 2;
  }
  return length;
}

// Builds the tree in one pass over the tokens. Nodes are appended in template order, and an If or
// Loop node points to a block that holds the node indexes where its parts end. These are filled in
// when the closing directive arrives, with m_open remembering the blocks still waiting. For Java
// templates the ordinary text also runs through m_scanner, which tells whether an insertion stands
// in a string literal.
class TemplateParser {
 public:
  // The lexer and the scanner both read syntax.text, so it must be set before this and must not
  // change during the parse.
  TemplateParser(TemplateSyntax& syntax, bool javaLiterals)
      : m_syntax(syntax), m_lexer(syntax.text), m_bJavaLiterals(javaLiterals), m_scanner(syntax.text) {}

  std::optional<Failure> Run();

 private:
  // Gives each string constant whose concatenation has ended the length of its own text (while
  // that text is still in the cache).
  void MeasureEnded();
  // Ends the text's concatenations; the insertions of a constant that became part of another
  // count in that one.
  void JoinConstants();
  // The node is kept as an index because a pointer would not survive the growth of the node
  // vector.
  struct OpenBlock {
    bool bLoop;
    bool bHasElse;
    std::uint32_t at;  // where its directive starts
    std::uint32_t node;  // the If or Loop node that opens it
  };

  std::optional<Failure> Take(const TemplateToken& token);
  void AddText(const TemplateToken& token);
  std::optional<Failure> AddInsertion(const TemplateToken& token);
  std::optional<Failure> OpenIf(const TemplateToken& token);
  std::optional<Failure> Else(const TemplateToken& token);
  std::optional<Failure> EndIf(const TemplateToken& token);
  std::optional<Failure> BeginLoop(const TemplateToken& token);
  std::optional<Failure> EndLoop(const TemplateToken& token);
  // The error for a closing directive whose opening is not the innermost open block.
  Failure Unopened(const TemplateToken& token, std::string_view directive, std::string_view opening) const;
  Failure Unclosed() const;

  std::uint32_t NextNode() const { return static_cast<std::uint32_t>(m_syntax.nodes.size()); }
  // The reference holds only until the next node is added, which may move the nodes.
  Node& AddNode(NodeKind kind, std::uint32_t at, std::uint32_t first = 0, std::uint32_t count = 0);
  // Opens a block with its If or Loop node.
  void Open(bool loop, const TemplateToken& token, std::uint32_t first, std::uint32_t count);
  TemplateSyntax::Block& BlockOf(const OpenBlock& open) { return m_syntax.blocks[m_syntax.nodes[open.node].block]; }
  std::string LineOf(const OpenBlock& open) const { return std::to_string(m_syntax.LineAt(open.at)); }

  TemplateSyntax& m_syntax;
  TemplateLexer m_lexer;
  bool m_bJavaLiterals;
  JavaLineScanner m_scanner;  // where the ordinary text so far leaves Java's literals and comments
  std::size_t m_nMeasured = 0;  // the scanner's ended concatenations measured so far
  // For each constant that became part of another, that one's number plus one (0: none).
  std::vector<std::uint32_t> m_partOf;
  std::vector<OpenBlock> m_open;  // innermost last
  KeyNameTable m_names;
};

// Stops at the first failure. Constants are joined last, when all text has been fed and all blocks
// are known to be closed.
std::optional<Failure> TemplateParser::Run() {
  for (TemplateToken token = m_lexer.Next(); token.kind != Kind::End; token = m_lexer.Next()) {
    if (auto error = Take(token)) return error;
  }
  // Moves the names out while the table's slots still hold their numbers, so no name may be added
  // after this.
  m_syntax.names = m_names.TakeNames();
  if (!m_open.empty()) return Unclosed();
  if (m_bJavaLiterals) JoinConstants();
  return std::nullopt;
}

// Runs after each piece of text and once more after Finish. m_nMeasured carries on where the last
// call stopped, so each ended concatenation is handled once.
void TemplateParser::MeasureEnded() {
  const auto& ended = m_scanner.Ended();
  for (; m_nMeasured < ended.size(); ++m_nMeasured) {
    const JavaLineScanner::Concatenation& concatenation = ended[m_nMeasured];
    if (concatenation.partOf != concatenation.constant) {
      // Sized only when a nested constant turns up; an empty m_partOf lets JoinConstants return
      // early.
      m_partOf.resize(m_syntax.constants.size());
      // If constant 1 is reported as part of constant 0, m_partOf[1] becomes 1. The added one
      // keeps "part of 0" apart from "part of none".
      m_partOf[concatenation.constant] = concatenation.partOf + 1;
      continue;
    }
    TemplateSyntax::StringConstant& constant = m_syntax.constants[concatenation.constant];
    // javac holds a character, U+0001, for each operand that is not a constant.
    constant.text = {concatenation.otherOperands, concatenation.otherOperands};
    const auto literals = m_scanner.Literals().begin() + concatenation.firstLiteral;
    for (auto literal = literals; literal != literals + concatenation.literalCount; ++literal) {
      // The scanner's pointers lead into the same text, so the difference is the literal's offset.
      // The view runs to the end of the template, and LiteralTextLength stops at the closing
      // quote.
      constant.text += LiteralTextLength(m_syntax.text.substr(static_cast<std::size_t>(*literal - m_syntax.text.data())));
    }
    constant.bFolded = concatenation.otherOperands == 0;
    // "a" alone is folded but not joined, "a" + "b" is both, and "a" + x is joined but not folded.
    constant.bJoined = concatenation.otherOperands != 0 || concatenation.literalCount > 1;
  }
}

void TemplateParser::JoinConstants() {
  // Must come before the measuring: concatenations still open at the end of the text are listed
  // only once Finish has closed them.
  m_scanner.Finish();
  MeasureEnded();
  if (m_partOf.empty()) return;
  // A constant that became part of an earlier one: its insertions count in that one.
  m_partOf.resize(m_syntax.constants.size());
  // Follows nested parentheses outward: with 2 part of 1 and 1 part of 0, the entries are 2 and 1,
  // and whole(2) goes through 1 to 0.
  const auto whole = [&](std::uint32_t constant) {
    while (m_partOf[constant] != 0) constant = m_partOf[constant] - 1;
    return constant;
  };
  for (Node& node : m_syntax.nodes) {
    // In an InsertLiteral node count is the number of a constant, not an amount. A constant that
    // was joined to another keeps its place in the list, so the other numbers stay valid.
    if (node.kind == NodeKind::InsertLiteral) node.count = whole(node.count);
  }
}

// An empty result means the token was accepted. The lexer's error tokens become failures here,
// which ends the parse before the lexer is asked again.
std::optional<Failure> TemplateParser::Take(const TemplateToken& token) {
  switch (token.kind) {
    case Kind::Text: AddText(token); return std::nullopt;
    case Kind::Insertion: return AddInsertion(token);
    case Kind::If: return OpenIf(token);
    case Kind::Else: return Else(token);
    case Kind::EndIf: return EndIf(token);
    case Kind::BeginLoop: return BeginLoop(token);
    case Kind::EndLoop: return EndLoop(token);
    case Kind::MalformedDirective: return m_syntax.ErrorAt(token.at, "malformed directive " + Quoted(token.text));
    case Kind::UnknownDirective: return m_syntax.ErrorAt(token.at, "unknown directive " + Quoted(token.text));
    case Kind::UnpairedMark:
      return m_syntax.ErrorAt(token.at, "unpaired '$$' at column " + std::to_string(m_lexer.ColumnAt(token.at)));
    case Kind::InvalidKey: return m_syntax.ErrorAt(token.at, "invalid key name " + Quoted(token.text));
    case Kind::End: break;
  }
  return std::nullopt;
}

void TemplateParser::AddText(const TemplateToken& token) {
  auto& nodes = m_syntax.nodes;
  const std::uint32_t offset = token.at;
  const auto length = static_cast<std::uint32_t>(token.text.size());
  if (m_bJavaLiterals) {
    // Only ordinary text reaches the scanner. It sees the text around an insertion or a directive
    // line as if nothing stood between, so its state carries across them.
    m_scanner.Feed(token.text);
    MeasureEnded();
  }
  if (!nodes.empty() && nodes.back().kind == NodeKind::Text && nodes.back().first + nodes.back().count == offset) {
    nodes.back().count += length;
    return;
  }
  // For a text node first and count are the range of the template that it copies.
  AddNode(NodeKind::Text, offset, offset, length);
}

std::optional<Failure> TemplateParser::AddInsertion(const TemplateToken& token) {
  const std::uint32_t name = m_names.Add(token.text, token.keyHash);
  // The first character of the value would be read as part of the escape, whatever the value is.
  if (m_bJavaLiterals && m_scanner.AfterEscape()) {
    return m_syntax.ErrorAt(token.at, "insertion of " + Quoted(token.text) + " right after a backslash in a string literal");
  }
  if (!m_bJavaLiterals || !m_scanner.InStringLiteral()) {
    AddNode(NodeKind::Insert, token.at, name);
    return std::nullopt;
  }
  const std::uint32_t constant = m_scanner.ConstantOfLiteral();
  // The scanner numbers constants from 0 in the order they are first asked for, so a new one has
  // just the next free index here. A smaller number means that an earlier insertion already made
  // the entry. NextNode is read before the node is added and so gives this insertion's own node.
  if (constant == m_syntax.constants.size()) m_syntax.constants.push_back({NextNode(), {}, true, false});
  AddNode(NodeKind::InsertLiteral, token.at, name, constant);
  return std::nullopt;
}

// The keys of one condition lie side by side in conditions, and the node holds their start and
// count.
std::optional<Failure> TemplateParser::OpenIf(const TemplateToken& token) {
  auto& conditions = m_syntax.conditions;
  const std::string_view condition = token.argument;
  const auto first = static_cast<std::uint32_t>(conditions.size());
  // Key names separated by " || ", each hashed while it is read.
  for (std::size_t at = 0;;) {
    const std::size_t start = at;
    std::uint64_t hash = 0;
    for (; at < condition.size() && IsKeyCharacter(condition[at]); ++at) hash = HashStep(hash, condition[at]);
    const bool last = at == condition.size();
    // An empty key covers an empty argument, a leading space and a trailing " || ". In "A || B"
    // the first key ends at 1, the separator matches there, and the next key starts at 5.
    if (at == start || (!last && condition.substr(at, kOr.size()) != kOr)) {
      // Drops the keys already added for this condition, so a failed directive leaves no partial
      // range.
      conditions.resize(first);
      return m_syntax.ErrorAt(token.at, "malformed directive " + Quoted(token.text));
    }
    const std::string_view key = condition.substr(start, at - start);
    conditions.push_back(m_names.Add(key, FinishHash(hash, key.size())));
    if (last) break;
    at += kOr.size();
  }
  Open(false, token, first, static_cast<std::uint32_t>(conditions.size()) - first);
  return std::nullopt;
}

std::optional<Failure> TemplateParser::Else(const TemplateToken& token) {
  // Only the innermost block counts: inside a loop, $$ELSE cannot reach an $$IF that was opened
  // outside it.
  if (m_open.empty() || m_open.back().bLoop) return Unopened(token, "$$ELSE", "$$IF");
  OpenBlock& open = m_open.back();
  if (open.bHasElse) return m_syntax.ErrorAt(token.at, "second $$ELSE for the $$IF of line " + LineOf(open));
  open.bHasElse = true;
  TemplateSyntax::Block& block = BlockOf(open);
  // $$ELSE gets no node of its own; the next node added is the first of the else branch.
  block.elseNode = NextNode();
  block.closeAt = token.at;
  return std::nullopt;
}

std::optional<Failure> TemplateParser::EndIf(const TemplateToken& token) {
  if (m_open.empty() || m_open.back().bLoop) return Unopened(token, "$$ENDIF", "$$IF");
  TemplateSyntax::Block& block = BlockOf(m_open.back());
  block.end = NextNode();
  // Without $$ELSE the else branch is the empty range at the end. For an If node 3 with nodes 4
  // and 5 inside, both elseNode and end are 6; with $$ELSE between the two, elseNode is 5.
  if (!m_open.back().bHasElse) block.elseNode = block.end;
  m_open.pop_back();
  return std::nullopt;
}

std::optional<Failure> TemplateParser::BeginLoop(const TemplateToken& token) {
  if (!IsKeyName(token.argument)) return m_syntax.ErrorAt(token.at, "malformed directive " + Quoted(token.text));
  // The whole stack is searched, not just its top, because a loop may not stand in another even
  // with an $$IF between them.
  for (const OpenBlock& open : m_open) {
    if (open.bLoop) return m_syntax.ErrorAt(token.at, "$$BEGINLOOP inside the $$BEGINLOOP of line " + LineOf(open));
  }
  // A Loop node keeps the number of its count key in first; it has no range, so count is 0.
  Open(true, token, m_names.Add(token.argument), 0);
  return std::nullopt;
}

std::optional<Failure> TemplateParser::EndLoop(const TemplateToken& token) {
  if (m_open.empty() || !m_open.back().bLoop) return Unopened(token, "$$ENDLOOP", "$$BEGINLOOP");
  TemplateSyntax::Block& block = BlockOf(m_open.back());
  // The index just past the last node of the body; an empty loop has its end right after its own
  // node.
  block.end = NextNode();
  block.closeAt = token.at;
  m_open.pop_back();
  return std::nullopt;
}

Failure TemplateParser::Unopened(const TemplateToken& token, std::string_view directive,
                                       std::string_view opening) const {
  std::string message = std::string(directive) + " without " + std::string(opening);
  if (!m_open.empty()) {
    const OpenBlock& inner = m_open.back();
    message += inner.bLoop ? " inside the $$BEGINLOOP of line " : " inside the $$IF of line ";
    message += LineOf(inner);
  }
  return m_syntax.ErrorAt(token.at, message);
}

// Needs at least one open block. With several open, the innermost is reported, at the line of its
// opening directive.
Failure TemplateParser::Unclosed() const {
  const OpenBlock& open = m_open.back();
  return m_syntax.ErrorAt(open.at, open.bLoop ? "$$BEGINLOOP without $$ENDLOOP" : "$$IF without $$ENDIF");
}

Node& TemplateParser::AddNode(NodeKind kind, std::uint32_t at, std::uint32_t first, std::uint32_t count) {
  return m_syntax.nodes.emplace_back(Node{at, first, count, 0, kind});
}

void TemplateParser::Open(bool loop, const TemplateToken& token, std::uint32_t first, std::uint32_t count) {
  // Pushed before the node is added, so that NextNode is the index the node is about to get.
  m_open.push_back({loop, false, token.at, NextNode()});
  AddNode(loop ? NodeKind::Loop : NodeKind::If, token.at, first, count).block =
      static_cast<std::uint32_t>(m_syntax.blocks.size());
  // Comes after the node has taken blocks.size() as its block index. The zeros stand until the
  // closing directives fill them in; a block that is never closed makes Run fail.
  m_syntax.blocks.push_back({0, 0, 0});
}

}  // namespace

ErrorOr<TemplateSyntax> ParseTemplate(std::string_view templateName, std::string_view text, bool javaLiterals) {
  TemplateSyntax syntax;
  syntax.name = templateName;
  // Offsets and node numbers are kept in 32 bits, so this check has to come before anything is
  // split.
  if (text.size() > UINT32_MAX) return syntax.ErrorAtLine(0, "template larger than 4 GiB");
  syntax.text = text;
  // Room for one node per eight bytes of template, an estimate only: a denser template makes the
  // vector grow.
  syntax.nodes.reserve(text.size() / 8);
  // Has to follow the reserve, which settles where the nodes are stored.
  AdviseHugePages(syntax.nodes.data(), syntax.nodes.capacity() * sizeof(Node));
  if (auto error = TemplateParser(syntax, javaLiterals).Run()) return std::move(*error);
  return syntax;
}
