// Renders a template's syntax tree against a dictionary.
#include "host/template/TemplateRenderer.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "host/template/ExpandTemplate.h"
#include "host/template/HugePages.h"
#include "host/template/JavaStringText.h"

namespace {

// The start of the message of a value too long for javac; TooLongReason takes what follows.
std::string TooLongSubject(std::string_view key) { return "value of key " + Quoted(key); }

}  // namespace

std::string_view TooLongReason(const Failure& failure) {
  if (failure.key.empty()) return {};
  const std::string subject = TooLongSubject(failure.key);
  const std::size_t at = failure.message.find(subject);
  if (at == std::string::npos) return {};
  return std::string_view(failure.message).substr(at + subject.size());
}

namespace {

using Node = TemplateSyntax::Node;
using NodeKind = TemplateSyntax::NodeKind;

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

// Gives each output line the template line it came from.
class LineOrigins {
 public:
  LineOrigins(std::string_view text, std::vector<std::uint32_t>& origins) : m_origins(origins) {
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
      m_lineEnds.push_back(static_cast<std::uint32_t>(at));
    }
  }

  // Output text that runs over the template's lines from the one that holds at.
  void NoteText(std::string_view text, std::uint32_t at) { m_nLast = NoteLineEnds(text, LineOf(at), true, m_origins); }
  // Output that all comes from the line that holds at.
  void NoteValue(std::string_view value, std::uint32_t at) {
    m_nLast = NoteLineEnds(value, LineOf(at), false, m_origins);
  }
  // An output that does not end with a line end still has a last line.
  void Finish(std::string_view out) {
    if (!out.empty() && out.back() != '\n') m_origins.push_back(m_nLast);
  }

 private:
  std::uint32_t LineOf(std::uint32_t at) const {
    return static_cast<std::uint32_t>(1 + (std::lower_bound(m_lineEnds.begin(), m_lineEnds.end(), at) - m_lineEnds.begin()));
  }

  std::vector<std::uint32_t>& m_origins;
  std::vector<std::uint32_t> m_lineEnds;  // where the template's lines end
  std::uint32_t m_nLast = 0;  // the template line the output's last line comes from
};

// The dictionary as the nodes see it: outside a loop a name is its key; in pass PASS of a loop,
// NAME_PASS. The dictionary does not change while rendering, so each name is looked up at most
// once outside loops and once for each pass.
class KeyLookup {
 public:
  KeyLookup(const TemplateDictionary& dictionary, const std::vector<std::string_view>& names)
      : m_dictionary(dictionary), m_names(names), m_lookups(names.size(), &kNotLookedUp),
        m_pCurrent(m_lookups.data()) {}

  // The value of name, or nullptr when the dictionary has none.
  const std::string* Find(std::uint32_t name) __attribute__((always_inline)) {
    const std::string*& known = m_pCurrent[name];
    if (known != &kNotLookedUp) return known;
    const auto found = m_dictionary.find(KeyOf(name));
    known = found == m_dictionary.end() ? nullptr : &found->second;
    return known;
  }

  // The key that name stands for here.
  std::string_view KeyOf(std::uint32_t name) {
    if (!m_bInLoop) return m_names[name];
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, m_nPass).ptr;
    m_strIndexedKey.assign(m_names[name]).append("_").append(digits, static_cast<std::size_t>(end - digits));
    return m_strIndexedKey;
  }

  void EnterPass(unsigned pass) {
    m_bInLoop = true;
    m_nPass = pass;
    const std::size_t first = (pass + 1) * m_names.size();
    if (first + m_names.size() > m_lookups.size()) m_lookups.resize(first + m_names.size(), &kNotLookedUp);
    m_pCurrent = m_lookups.data() + first;
  }

  void LeaveLoop() {
    m_bInLoop = false;
    m_pCurrent = m_lookups.data();
  }

 private:
  static inline const std::string kNotLookedUp;

  const TemplateDictionary& m_dictionary;
  const std::vector<std::string_view>& m_names;
  // lookups[name] outside loops, [(1 + PASS) * names + name] in pass PASS.
  std::vector<const std::string*> m_lookups;
  const std::string** m_pCurrent;  // the lookups of the current pass
  bool m_bInLoop = false;
  unsigned m_nPass = 0;
  std::string m_strIndexedKey;
};

class TemplateRenderer {
 public:
  TemplateRenderer(const TemplateSyntax& syntax, const TemplateDictionary& dictionary,
                   std::vector<std::uint32_t>* lineOrigins)
      : m_syntax(syntax), m_keys(dictionary, syntax.names) {
    if (lineOrigins) m_origins.emplace(syntax.text, *lineOrigins);
  }

  ErrorOr<std::string> Run();

 private:
  // Each renders what it is given and returns false, with m_error set, on a fault.
  bool RenderNodes(std::uint32_t first, std::uint32_t end);
  void RenderText(const Node& node);
  bool RenderInsert(const Node& node);
  bool RenderInsertLiteral(std::uint32_t index);
  bool RenderIf(std::uint32_t index);
  bool RenderLoop(std::uint32_t index);
  // The output may not outgrow kMaxOutputBytes; at is where the template goes on.
  bool CheckSize(std::uint32_t at) { return m_out.size() <= kMaxOutputBytes || OutputTooLarge(at); }
  bool OutputTooLarge(std::uint32_t at);
  // The count of the loop that node opens.
  std::optional<unsigned> LoopCount(const Node& node);

  bool Fail(std::uint32_t at, std::string_view message) { return Fail(m_syntax.ErrorAt(at, message)); }
  // A key the template inserts that the dictionary lacks; the failure names it in `key`.
  bool FailMissing(std::uint32_t at, std::string_view key) {
    Failure missing = m_syntax.ErrorAt(at, "key " + Quoted(key) + " is not in the dictionary");
    missing.key = std::string(key);
    return Fail(std::move(missing));
  }
  bool Fail(Failure error) {
    m_error.emplace(std::move(error));
    return false;
  }

  const TemplateSyntax& m_syntax;
  KeyLookup m_keys;
  std::optional<LineOrigins> m_origins;
  std::string m_out;
  JavaStringLength m_constantLength;  // of the string constant being written, so far
  std::optional<Failure> m_error;
};

ErrorOr<std::string> TemplateRenderer::Run() {
  m_out.reserve(2 * m_syntax.text.size());
  AdviseHugePages(m_out.data(), m_out.capacity());
  if (!RenderNodes(0, static_cast<std::uint32_t>(m_syntax.nodes.size()))) return std::move(*m_error);
  if (m_origins) m_origins->Finish(m_out);
  return std::move(m_out);
}

bool TemplateRenderer::RenderNodes(std::uint32_t first, std::uint32_t end) {
  const Node* const nodes = m_syntax.nodes.data();
  for (std::uint32_t index = first; index < end;) {
    const Node& node = nodes[index];
    if (!CheckSize(node.at)) return false;
    switch (node.kind) {
      case NodeKind::Text:
        RenderText(node);
        ++index;
        continue;
      case NodeKind::Insert:
        if (!RenderInsert(node)) return false;
        ++index;
        continue;
      case NodeKind::InsertLiteral:
        if (!RenderInsertLiteral(index)) return false;
        ++index;
        continue;
      case NodeKind::If:
        if (!RenderIf(index)) return false;
        break;
      case NodeKind::Loop:
        if (!RenderLoop(index)) return false;
        break;
    }
    index = m_syntax.blocks[node.block].end;
  }
  return true;
}

void TemplateRenderer::RenderText(const Node& node) {
  m_out.append(m_syntax.text.data() + node.first, node.count);
  // A text node runs over consecutive template lines, starting on the line of node.at.
  if (m_origins) m_origins->NoteText({m_syntax.text.data() + node.first, node.count}, node.at);
}

bool TemplateRenderer::RenderInsert(const Node& node) {
  const std::string* value = m_keys.Find(node.first);
  if (!value) return FailMissing(node.at, m_keys.KeyOf(node.first));
  m_out += *value;
  if (m_origins) m_origins->NoteValue(*value, node.at);
  return true;
}

bool TemplateRenderer::RenderInsertLiteral(std::uint32_t index) {
  const Node& node = m_syntax.nodes[index];
  const std::string* value = m_keys.Find(node.first);
  if (!value) return FailMissing(node.at, m_keys.KeyOf(node.first));
  const TemplateSyntax::StringConstant& constant = m_syntax.constants[node.count];
  if (index == constant.firstNode) m_constantLength = constant.text;
  // A valid value is no shorter in modified UTF-8 than in UTF-8, so one that passes the limit
  // already by its size is refused: it is measured for the message, not written.
  const bool pastLimit = m_constantLength.bytes + value->size() > kMaxJavaStringBytes;
  const std::optional<JavaStringLength> valueLength = pastLimit ? JavaStringTextLength(*value)
                                                                : AppendJavaStringText(m_out, *value);
  if (!valueLength) return Fail(node.at, "value of key " + Quoted(m_keys.KeyOf(node.first)) + " is not valid UTF-8");
  m_constantLength += *valueLength;
  const bool tooManyBytes = m_constantLength.bytes > kMaxJavaStringBytes;
  // javac refuses a constant expression of that many units, not a concatenation it passes on.
  const bool tooManyUnits = constant.bFolded && m_constantLength.units >= kJavaStringUnitsBound;
  if (!tooManyBytes && !tooManyUnits) return true;
  const std::string what = constant.bJoined ? " makes a Java string concatenation of " : " makes a Java string literal of ";
  const std::string length = tooManyBytes ? std::to_string(m_constantLength.bytes) + " bytes, more than javac's " +
                                                std::to_string(kMaxJavaStringBytes)
                                          : std::to_string(m_constantLength.units) +
                                                " UTF-16 units, javac takes fewer than " +
                                                std::to_string(kJavaStringUnitsBound);
  const std::string message = TooLongSubject(m_keys.KeyOf(node.first)) + what + length;
  Failure tooLong = m_syntax.ErrorAt(node.at, message);
  tooLong.status = ExitStatus::InputRefused;
  tooLong.key = m_keys.KeyOf(node.first);
  return Fail(std::move(tooLong));
}

bool TemplateRenderer::RenderIf(std::uint32_t index) {
  const Node& node = m_syntax.nodes[index];
  const TemplateSyntax::Block& block = m_syntax.blocks[node.block];
  const auto conditions = m_syntax.conditions.begin() + node.first;
  const bool holds = std::any_of(conditions, conditions + node.count,
                                 [&](std::uint32_t name) { return m_keys.Find(name) != nullptr; });
  if (!holds) return RenderNodes(block.elseNode, block.end);
  if (!RenderNodes(index + 1, block.elseNode)) return false;
  // The first branch goes on at its $$ELSE.
  return block.elseNode == block.end || CheckSize(block.closeAt);
}

bool TemplateRenderer::RenderLoop(std::uint32_t index) {
  const Node& node = m_syntax.nodes[index];
  const std::optional<unsigned> count = LoopCount(node);
  if (!count) return false;
  const TemplateSyntax::Block& block = m_syntax.blocks[node.block];
  for (unsigned pass = 0; pass < *count; ++pass) {
    m_keys.EnterPass(pass);
    // Each pass goes on at the $$ENDLOOP.
    if (!RenderNodes(index + 1, block.end) || !CheckSize(block.closeAt)) return false;
  }
  m_keys.LeaveLoop();
  return true;
}

std::optional<unsigned> TemplateRenderer::LoopCount(const Node& node) {
  const std::string* value = m_keys.Find(node.first);
  unsigned count = 0;
  if (value) {
    const char* first = value->data();
    const char* last = first + value->size();
    const auto [end, status] = std::from_chars(first, last, count);
    const bool digitsOnly = !value->empty() && end == last && *first >= '0' && *first <= '9';
    if (digitsOnly && status == std::errc() && count <= kMaxLoopCount) return count;
  }
  const std::string countKey = "loop count key " + Quoted(m_syntax.names[node.first]);
  if (!value) {
    Fail(node.at, countKey + " is not in the dictionary");
  } else if (value->empty() || (*value)[0] < '0' || (*value)[0] > '9' ||
             value->find_first_not_of("0123456789") != std::string::npos) {
    Fail(node.at, countKey + " holds " + Quoted(*value) + ", not a decimal number");
  } else {
    Fail(node.at, countKey + " holds " + Quoted(*value) + ", more than " + std::to_string(kMaxLoopCount));
  }
  return std::nullopt;
}

bool TemplateRenderer::OutputTooLarge(std::uint32_t at) {
  return Fail(at, "output larger than " + std::to_string(kMaxOutputBytes >> 20) + " MiB");
}

}  // namespace

ErrorOr<std::string> RenderTemplate(const TemplateSyntax& syntax, const TemplateDictionary& dictionary,
                                     std::vector<std::uint32_t>* lineOrigins) {
  return TemplateRenderer(syntax, dictionary, lineOrigins).Run();
}
