// Fuzzes the script parser: every input must parse or fail with a usage error located at a line
// of the script, never crash or hang; what it parses, written back as a script, parses the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/answers/InputText.h"
#include "host/answers/Script.h"
#include "host/base/HostError.h"
#include "tests/fuzz/LocatedError.h"

namespace {

constexpr const char* kVerbNames[] = {"click", "check", "text", "select", "next", "back", "finish", "cancel"};

// The script line of action, its text quoted with the escapes the parser reads.
std::string ScriptLine(const ScriptAction& action) {
  using Verb = ScriptAction::Verb;
  std::string line = kVerbNames[static_cast<int>(action.verb)];
  if (action.verb == Verb::Click || action.verb == Verb::Check || action.verb == Verb::Text ||
      action.verb == Verb::Select) {
    line += " " + std::to_string(action.controlId);
  }
  if (action.verb == Verb::Check) line += action.on ? " on" : " off";
  if (action.verb == Verb::Select) line += " " + std::to_string(action.index);
  if (action.verb == Verb::Text) {
    line += " \"";
    for (const char c : action.text) {
      if (c == '"' || c == '\\') line += '\\';
      if (c == '\n') line += "\\n";
      else if (c == '\t') line += "\\t";
      else line += c;
    }
    line += '"';
  }
  return line + "\n";
}

bool SameAction(const ScriptAction& a, const ScriptAction& b) {
  return a.verb == b.verb && a.controlId == b.controlId && a.on == b.on && a.text == b.text && a.index == b.index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Script script;
  try {
    script = Script::Parse("FUZZ.SCRIPT", text);
  } catch (const HostError& error) {
    RequireLocatedUsageError(error, "FUZZ.SCRIPT");
    return 0;
  }
  std::string written;
  for (const ScriptAction& action : script.Actions()) {
    if (!CheckInputText(action.text)) std::abort();
    written += ScriptLine(action);
  }
  const Script again = Script::Parse("AGAIN.SCRIPT", written);
  if (again.Actions().size() != script.Actions().size()) std::abort();
  for (std::size_t i = 0; i < again.Actions().size(); ++i) {
    if (!SameAction(again.Actions()[i], script.Actions()[i])) std::abort();
  }
  return 0;
}
