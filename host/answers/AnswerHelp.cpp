// Describing the answer keys from the answer catalogue.
#include "host/answers/AnswerHelp.h"

#include <optional>

#include "host/answers/AnswerCatalogue.h"
#include "host/base/ModuleLocation.h"
#include "host/frame/LoadedModule.h"
#include "platform/classlib/Controls.h"
#include "platform/classlib/Resources.h"

namespace {

// The default as --help shows it, or "" when there is none to show.
std::string DefaultOf(const AnswerBinding& binding) {
  // A string-table id wins over defaultValue. When the text cannot be loaded, the id is shown
  // instead, so the help still comes out without the module.
  if (binding.defaultTextId != 0) {
    std::string text;
    if (AfxLoadString(binding.defaultTextId, text)) return "\"" + text + "\"";
    return "string-table text " + std::to_string(binding.defaultTextId) + " of the module";
  }
  if (binding.defaultValue.empty()) return "empty";
  return binding.defaultValue;
}

// True for a switch without a control, which is always on, and for a control whose template style
// has it disabled. A style that cannot be read counts as changeable.
bool CannotChange(const AnswerBinding& binding) {
  if (binding.Exists() && binding.controlId == 0) return true;
  if (binding.controlId == 0) return false;
  const std::optional<DWORD> style = TemplateControlStyle(binding.dialogId, binding.controlId);
  return style && (*style & WS_DISABLED) != 0;
}

// The type must be tested first: Choice and Retry bindings also have control 0, and CannotChange
// would report "mail" as fixed.
std::string Describe(const AnswerBinding& binding, AnswerType type) {
  std::string text = DefaultOf(binding);
  if (type == AnswerType::Switch && CannotChange(binding)) text += " (cannot change)";
  return text;
}

}  // namespace

// The result of the load is not tested, because each lookup below has its own fallback. The module
// is held until the function returns, as the loop reads from it.
std::vector<AnswerHelpRow> AnswerHelpRows() {
  // The module, when it loads, supplies the default texts and the state of its controls.
  const ErrorOr<LoadedModule> module = LoadedModule::Load(DefaultModulePath());
  std::vector<AnswerHelpRow> rows;
  for (const AnswerKey& key : AnswerCatalogue::Get().Keys()) {
    std::string defaults;
    const std::string support = key.support.Exists() ? Describe(key.support, key.type) : "";
    const std::string person = key.person.Exists() ? Describe(key.person, key.type) : "";
    // Every key has a support binding, so only the person side can be absent: "custom" gives
    // "default 0; mail=support only".
    if (!key.person.Exists()) defaults = "default " + support + "; mail=support only";
    else if (support == person) defaults = "default " + support;
    else defaults = "default " + support + " with mail=support, " + person + " with mail=person";
    rows.push_back({key.name, key.values, key.what, defaults});
  }
  return rows;
}
