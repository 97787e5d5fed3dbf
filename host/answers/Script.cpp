// Reading wizard scripts: verbs, control ids, quoted texts with C-style escapes.
#include "host/answers/Script.h"

#include <charconv>
#include <optional>

#include "host/answers/InputFile.h"
#include "host/answers/InputText.h"
#include "host/base/HostError.h"
#include "host/template/TextLines.h"

namespace {

// Turns the text of a wizard script into a list of actions, one for each line that is not blank or
// a comment. Parse gives every line to a LineReader of its own, whose position only moves forward,
// and takes from it the verb, a control id where the verb needs one and the verb's own argument,
// then insists that nothing is left. The first bad line throws with its number, so no partly read
// script is returned. Whether a control exists on its step is not asked here.
struct VerbName {
  std::string_view name;
  ScriptAction::Verb verb;
};

// A new verb needs more than a row here: Parse also lists the verbs in its error message, names
// those that take a control, and has a case for each that takes a further argument.
constexpr VerbName kVerbs[] = {
    {"click", ScriptAction::Verb::Click},   {"check", ScriptAction::Verb::Check},
    {"text", ScriptAction::Verb::Text},     {"select", ScriptAction::Verb::Select},
    {"next", ScriptAction::Verb::Next},     {"back", ScriptAction::Verb::Back},
    {"finish", ScriptAction::Verb::Finish}, {"cancel", ScriptAction::Verb::Cancel},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits a line into words; reports where it went wrong with a plain message.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : m_line(line) {}

  void SkipBlanks() {
    while (m_nPos < m_line.size() && IsBlank(m_line[m_nPos])) ++m_nPos;
  }
  bool AtEnd() {
    SkipBlanks();
    // A '#' ends the line only where a word would begin: "next # go on" ends after next, but in
    // "next#" it is part of the word, and the verb is then unknown.
    return m_nPos >= m_line.size() || m_line[m_nPos] == '#';
  }
  std::string_view Word() {
    SkipBlanks();
    const std::size_t start = m_nPos;
    while (m_nPos < m_line.size() && !IsBlank(m_line[m_nPos])) ++m_nPos;
    return m_line.substr(start, m_nPos - start);
  }
  bool AtQuote() {
    SkipBlanks();
    return m_nPos < m_line.size() && m_line[m_nPos] == '"';
  }
  // Reads "..." with \" \\ \n \t; the error text when the string is malformed.
  std::optional<std::string> Quoted(std::string& error) {
    std::string text;
    // Steps over the opening quote without looking at it, so AtQuote must have returned true just
    // before.
    ++m_nPos;
    while (m_nPos < m_line.size()) {
      const char c = m_line[m_nPos++];
      // The position is now just past the closing quote, so text stuck to it, as in "a"b, is left
      // for the end check in Parse.
      if (c == '"') return text;
      if (c != '\\') {
        text += c;
        continue;
      }
      // A backslash as the last character has nothing to escape; the line is then reported as
      // lacking its closing quote.
      if (m_nPos >= m_line.size()) break;
      const char e = m_line[m_nPos++];
      if (e == '"' || e == '\\') text += e;
      else if (e == 'n') text += '\n';
      else if (e == 't') text += '\t';
      else {
        error = std::string("unknown escape '\\") + e + "' (use \\\", \\\\, \\n or \\t)";
        return std::nullopt;
      }
    }
    error = "the text has no closing '\"'";
    return std::nullopt;
  }

 private:
  std::string_view m_line;
  std::size_t m_nPos = 0;
};

std::optional<int> ParseNumber(std::string_view word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character that is no digit, so the test of `end` refuses "12x",
  // and a number too large for int sets ec instead of wrapping. A minus sign is accepted, which is
  // why the callers check the range.
  if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
  return value;
}

}  // namespace

Script Script::Parse(std::string name, std::string_view text) {
  Script script;
  script.m_strName = std::move(name);
  TextLines lines(WithoutByteOrderMark(text));
  std::string_view line;
  while (lines.Next(line)) {
    const int lineNumber = lines.Number();

    // Each call throws, so the code after a failed test needs no return and may use the value just
    // tested.
    const auto fail = [&](const std::string& message) {
      throw HostError(LineFailure(script.m_strName, lineNumber, message));
    };
    if (const ErrorOr<void> checked = CheckInputText(line); !checked) fail("the line " + checked.Error().message);
    LineReader reader(line);
    if (reader.AtEnd()) continue;
    const std::string_view verbName = reader.Word();
    const VerbName* known = nullptr;
    for (const VerbName& v : kVerbs) {
      if (v.name == verbName) known = &v;
    }
    if (known == nullptr) {
      fail("unknown action '" + std::string(verbName) +
           "' (expected click, check, text, select, next, back, finish or cancel)");
    }
    ScriptAction action;
    action.verb = known->verb;
    action.line = lineNumber;
    const bool takesControl = action.verb == ScriptAction::Verb::Click || action.verb == ScriptAction::Verb::Check ||
                              action.verb == ScriptAction::Verb::Text || action.verb == ScriptAction::Verb::Select;
    if (takesControl) {
      if (reader.AtEnd()) fail(std::string(verbName) + " needs a control id");
      const std::string_view idWord = reader.Word();
      const std::optional<int> id = ParseNumber(idWord);
      if (!id || *id <= 0) fail("'" + std::string(idWord) + "' is not a control id (a positive number)");
      action.controlId = *id;
    }
    switch (action.verb) {
      case ScriptAction::Verb::Check: {
        if (reader.AtEnd()) fail("check needs on or off");
        const std::string_view state = reader.Word();
        if (state != "on" && state != "off") fail("check takes on or off, not '" + std::string(state) + "'");
        action.on = state == "on";
        break;
      }
      case ScriptAction::Verb::Text: {
        if (!reader.AtQuote()) fail("text needs a quoted text, as in text 1079 \"My title\"");
        std::string error;
        std::optional<std::string> value = reader.Quoted(error);
        if (!value) fail(error);
        action.text = std::move(*value);
        break;
      }
      case ScriptAction::Verb::Select: {
        if (reader.AtEnd()) fail("select needs an item index");
        const std::string_view indexWord = reader.Word();
        const std::optional<int> index = ParseNumber(indexWord);
        if (!index || *index < 0) fail("'" + std::string(indexWord) + "' is not an item index (a number from 0)");
        action.index = *index;
        break;
      }
      // Click needs no more than its control id, and the frame buttons take nothing.
      default:
        break;
    }
    // A comment may still follow, as AtEnd accepts it. For "check 5 on off" the message is
    // "unexpected 'off' after check".
    if (!reader.AtEnd()) fail("unexpected '" + std::string(reader.Word()) + "' after " + std::string(verbName));
    script.m_actions.push_back(std::move(action));
  }
  return script;
}
