// Describing the answer keys from the answer catalogue.
#include "host/app/AnswerHelp.h"

#include "host/app/AnswerCatalogue.h"
#include "platform/classlib/Resources.h"

namespace {

// The default as --help shows it, or "" when there is none to show.
std::string DefaultOf(const AnswerBinding& binding) {
  // A string-table id wins over the literal default. When the string cannot be loaded, its number
  // is shown instead, so the help still prints.
  if (binding.defaultTextId != 0) {
    std::string text;
    if (AfxLoadString(binding.defaultTextId, text)) return "\"" + text + "\"";
    return "string-table text " + std::to_string(binding.defaultTextId) + " of the module";
  }
  if (binding.defaultValue.empty()) return "empty";
  return binding.defaultValue;
}

// Tells whether the step offers no way to change the answer: the binding has no control, or its
// control is disabled in the dialog template. An unknown dialog, or a control id the template
// lacks, counts as changeable.
bool CannotChange(const AnswerBinding& binding) {
  if (binding.Exists() && binding.controlId == 0) return true;
  const DialogTemplate* dialog = AfxFindDialogTemplate(binding.dialogId);
  if (dialog == nullptr || binding.controlId == 0) return false;
  for (const DialogItemTemplate& item : dialog->items) {
    if (item.id == binding.controlId) return (item.style & WS_DISABLED) != 0;
  }
  return false;
}

std::string Describe(const AnswerBinding& binding, AnswerType type) {
  std::string text = DefaultOf(binding);
  // Only switches get the note; other answer types show the bare default even when their control
  // is disabled.
  if (type == AnswerType::Switch && CannotChange(binding)) text += " (cannot change)";
  return text;
}

}  // namespace

std::string AnswerHelp() {
  std::string out =
      "Answers (KEY=VALUE after NAME, or one a line in --answers FILE, where values use the escapes\n"
      "\\\\ \\n \\r \\t). Answers are given to the steps as they are shown; ROW is one of user-name,\n"
      "mail-from, host, to, subject, version, product, os.\n";
  for (const AnswerKey& key : AnswerCatalogue::Get().Keys()) {
    std::string line = "  " + key.name + "=" + key.values;
    // Pads to 42 characters, or by one space when longer: 30 become 42, 50 become 51.
    line.resize(std::max<std::size_t>(line.size() + 1, 42), ' ');
    std::string defaults;
    const std::string support = key.support.Exists() ? Describe(key.support, key.type) : "";
    const std::string person = key.person.Exists() ? Describe(key.person, key.type) : "";
    // The described texts are compared, note included, so equal defaults still show apart when
    // only one of them cannot be changed.
    if (!key.person.Exists()) defaults = "default " + support + "; mail=support only";
    else if (support == person) defaults = "default " + support;
    else defaults = "default " + support + " with mail=support, " + person + " with mail=person";
    out += line + key.what + "; " + defaults + "\n";
  }
  return out;
}
