// The answers a run takes instead of a person: every answer key with the step, control and kind
// it acts on, the values it takes and its default. --help, the answer runner and --save-answers
// all read this one table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/Win32.h"

enum class MailKind { Support, Person };

enum class AnswerType {
  Choice,  // one radio button per value
  Switch,  // a check box: on|off
  Text,    // an edit
  Retry,   // none (a radio button) or minutes (another radio button and an edit)
  Count,   // a whole number in an edit
};

struct AnswerChoice {
  std::string_view value;
  int controlId;
};

// Where an answer acts on one of the two paths through the steps.
struct AnswerBinding {
  int dialogId = 0;   // template number of the step; 0: the answer does not exist on this path
  int controlId = 0;  // 0 with a dialog: a switch that is always on and has no control
  std::string defaultValue;  // as --help shows it, when defaultTextId is 0
  UINT defaultTextId = 0;    // the default is this string-table text of the module
  bool Exists() const { return dialogId != 0; }
};

struct AnswerKey {
  std::string name;    // "mail", "version.read-only"
  AnswerType type;
  std::string values;  // as --help shows them: "on|off", "TEXT"
  AnswerBinding support;
  AnswerBinding person;
  std::vector<AnswerChoice> choices;  // Choice; Retry: "none" and "" (minutes)
  int minutesControlId = 0;           // Retry
  std::string row;                    // field-row keys: the row's include key ("version")
  std::string what;                   // what the answer sets, for --help
  std::string field;                  // a text answer's field as the person knows it: "the dialog's title"

  const AnswerBinding& For(MailKind mail) const { return mail == MailKind::Support ? support : person; }
};

class AnswerCatalogue {
 public:
  static const AnswerCatalogue& Get();

  std::span<const AnswerKey> Keys() const { return m_keys; }
  const AnswerKey* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

  static constexpr std::string_view kMailKey = "mail";
  static constexpr std::string_view kSupportValue = "support";
  static constexpr std::string_view kPersonValue = "person";
  static constexpr std::string_view kCustomKey = "custom";
  static constexpr std::string_view kProductKey = "product";
  // "mail=support" or "mail=person", as messages name the kind of mail.
  static std::string MailAnswerText(MailKind mail);
  // A text answer's field and its step, for a person: "the dialog's title, step 3".
  static std::string FieldOnStep(const AnswerKey& key, int step);

 private:
  AnswerCatalogue();
  std::vector<AnswerKey> m_keys;
};
