// Reading and checking answers.
#include "host/answers/Answers.h"

#include <algorithm>

#include "host/answers/InputFile.h"
#include "host/answers/InputText.h"
#include "host/base/HostError.h"
#include "host/base/NearestWord.h"
#include "host/template/EscapedValue.h"
#include "host/template/TextLines.h"
#include "resources/DictionaryKeys.h"
#include "resources/RetryMinutes.h"

namespace {

// Collects a run's answers from command-line arguments and the lines of an answers file into one
// list, and checks them in two stages. Add looks at each answer alone: its key must be in the
// catalogue and its value must fit the key's type. CheckFitsMail looks at them together, so it
// belongs after the last one is added, because the mail kind and the product row decide what else
// is possible. m_answers and m_fromFile run in parallel; the flag tells Add whether a repeated key
// is an error or a matter of precedence.
bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Failure Refused(std::string problem) { return Failure(ExitStatus::UsageError, std::move(problem)); }

// As step 3 takes them (ReadRetryMinutes).
ErrorOr<void> CheckRetry(std::string_view text) {
  const RetryMinutes minutes = ReadRetryMinutes(text);
  switch (minutes.fault) {
    case RetryMinutes::Fault::None:
      return {};
    case RetryMinutes::Fault::NotWhole:
      return Refused("expected none or a whole number of minutes from 0 to " + std::string(kMaxRetryMinutes));
    case RetryMinutes::Fault::LeadingZero:
      return Refused("minutes are written without a leading zero (retry=" + minutes.digits + ")");
    // TooMany shares the return after the switch, so that the function ends in a return whatever
    // the fault holds.
    case RetryMinutes::Fault::TooMany:
      break;
  }
  return Refused("at most " + std::string(kMaxRetryMinutes) + " minutes");
}

// A whole number; how many custom fields fit is checked with the product row (CheckFitsMail).
ErrorOr<void> CheckCount(std::string_view text) {
  // Only the form is tested: 007 or a count far too large passes here, and CustomFieldsMisfit
  // later judges the size from the same text. An empty value fails, which that function relies on.
  if (IsDigits(text)) return {};
  return Refused("expected a whole number of custom fields from 0 to " + std::to_string(kMaxCustomFieldGroups));
}

// Fails with why `value` is not a value of `key`.
ErrorOr<void> CheckValue(const AnswerKey& key, std::string_view value) {
  switch (key.type) {
    case AnswerType::Choice:
      for (const AnswerChoice& choice : key.choices) {
        if (choice.value == value) return {};
      }
      break;
    case AnswerType::Switch:
      if (value == "on" || value == "off") return {};
      break;
    case AnswerType::Text:
      return {};
    case AnswerType::Retry:
      if (value == "none") return {};
      return CheckRetry(value);
    case AnswerType::Count:
      return CheckCount(value);
  }
  // Reached by a Choice or Switch value that matched nothing. The list in key.values is separated
  // by '|' and shown with spaces, so "a|b" reads "a b".
  std::string expected = key.values;
  std::replace(expected.begin(), expected.end(), '|', ' ');
  std::vector<std::string> values;
  for (const AnswerChoice& choice : key.choices) values.emplace_back(choice.value);
  return Refused("expected one of: " + expected + DidYouMean(value, values));
}

// The usage error PROBLEM about an answer (about its `key`, where known) of the command line
// (`file` empty) or of `line` of the answers file `file`.
Failure AnswerFailure(const std::string& file, int line, const std::string& problem, std::string key = {}) {
  // Only an answer from a file has a line to point at, so only that failure is located; one from
  // the command line carries its key alone.
  if (!file.empty()) return LineFailure(file, line, problem, key);
  Failure failure(ExitStatus::UsageError, std::string(Answer::kArgumentOrigin) + ": " + problem);
  failure.key = std::move(key);
  return failure;
}

}  // namespace

std::string Answer::Describe() const { return origin + ": " + key->name + "=" + TypedText(value); }

Failure Answer::Error(const std::string& problem) const {
  return AnswerFailure(file, line, key->name + "=" + TypedText(value) + ": " + problem, key->name);
}

bool Answer::ChangesFixedSwitch(MailKind mail) const {
  const AnswerBinding& binding = key->For(mail);
  // A binding that exists but has controlId 0 stands for a field without a control. Restating its
  // default is accepted: where the default is on, on passes and off counts as a change.
  return binding.Exists() && binding.controlId == 0 && key->type == AnswerType::Switch && value != binding.defaultValue;
}

void Answers::AddArgument(std::string_view argument) {
  if (const ErrorOr<void> checked = CheckInputText(argument); !checked) {
    Failure failure(ExitStatus::UsageError, "");
    // Without a '=' find returns npos, and substr then takes the whole argument as the key.
    failure.key = argument.substr(0, argument.find('='));
    failure.message = "the answer " + failure.key + "=... " + checked.Error().message;
    throw HostError(std::move(failure));
  }
  Add(argument, "", 0);
}

void Answers::AddFile(const std::string& name, std::string_view text, std::vector<std::string>* unknownKeys) {
  TextLines lines(WithoutByteOrderMark(text));
  std::string_view line;
  while (lines.Next(line)) {
    const std::size_t first = line.find_first_not_of(" \t");
    // A '#' starts a comment only as the first character that is not blank; later in the line it
    // belongs to the value. The blanks are skipped for this test alone and stay in the line.
    if (first == std::string_view::npos || line[first] == '#') continue;
    const int number = lines.Number();
    if (const ErrorOr<void> checked = CheckInputText(line); !checked) {
      throw HostError(LineFailure(name, number, "the line " + checked.Error().message));
    }
    const std::size_t equals = line.find('=');
    // The key and its '=' are taken as they stand and only the value is unescaped, so a backslash
    // in a key has no special meaning. A line without '=' is taken whole.
    std::string decoded(line.substr(0, equals == std::string_view::npos ? line.size() : equals + 1));
    if (equals != std::string_view::npos) {
      if (auto problem = UnescapeValue(line.substr(equals + 1), decoded)) {
        throw HostError(LineFailure(name, number, *problem));
      }
    }
    const std::string key = decoded.substr(0, decoded.find('='));
    // With a list to fill, the unknown key has to be caught before Add, which would throw for it.
    // A line without '=' whose text is no known key ends up in the list too.
    if (unknownKeys != nullptr && AnswerCatalogue::Get().Find(key) == nullptr) {
      unknownKeys->push_back(FileLine(name, number) + ": " + key);
      continue;
    }
    Add(decoded, name, number);
  }
}

void Answers::Add(std::string_view text, const std::string& file, int line) {
  const bool fromFile = !file.empty();
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    ThrowFailure(AnswerFailure(file, line, "'" + TypedText(text) + "' is not an answer (KEY=VALUE)"));
  }
  const std::string name(text.substr(0, equals));
  const AnswerKey* key = AnswerCatalogue::Get().Find(name);
  if (key == nullptr) {
    ThrowFailure(AnswerFailure(file, line,
                               "unknown answer '" + TypedText(name) + "'" + DidYouMean(name, AnswerCatalogue::Get().Names()) +
                            " (tidewell " + m_strCommand + " --help lists them)",
                        name));
  }
  Answer answer{key, std::string(text.substr(equals + 1)), fromFile ? FileLine(file, line) : Answer::kArgumentOrigin,
                file, line};
  if (const ErrorOr<void> checked = CheckValue(*key, answer.value); !checked) {
    ThrowFailure(answer.Error(checked.Error().message));
  }
  // The first match settles the matter. A second answer from the same source is an error; between
  // sources the command line wins in either order: the file's answer is dropped if it comes
  // second, and replaced in its slot, flag included, if it came first.
  for (std::size_t i = 0; i < m_answers.size(); ++i) {
    if (m_answers[i].key != key) continue;
    if (m_fromFile[i] == fromFile) {
      ThrowFailure(answer.Error(key->name + " was given already (" + m_answers[i].Describe() + ")"));
    }
    if (fromFile) return;  // the command line's answer stands
    m_answers[i] = std::move(answer);
    m_fromFile[i] = false;
    return;
  }
  m_answers.push_back(std::move(answer));
  m_fromFile.push_back(fromFile);
}

void Answers::AddChecked(Answer answer) {
  // Nothing is tested here, and a second answer for a key would stay hidden behind the first in
  // Find. The false flag makes the answer count as one of the command line, so a later one from a
  // file gives way to it and a later argument for the same key is refused.
  m_answers.push_back(std::move(answer));
  m_fromFile.push_back(false);
}

MailKind Answers::Mail() const {
  const Answer* mail = Find(AnswerCatalogue::kMailKey);
  return mail != nullptr && mail->value == AnswerCatalogue::kPersonValue ? MailKind::Person : MailKind::Support;
}

void Answers::CheckFitsMail() const {
  const MailKind mail = Mail();
  const std::string mailText = AnswerCatalogue::MailAnswerText(mail);
  for (const Answer& answer : m_answers) {
    if (!answer.key->For(mail).Exists()) {
      ThrowFailure(answer.Error("does not fit " + mailText + " (the step for " +
                                std::string(mail == MailKind::Support ? "support" : "person-to-person") +
                                " mail has no such control)"));
    }
    if (answer.ChangesFixedSwitch(mail)) {
      ThrowFailure(answer.Error("cannot change with " + mailText + " (the field is always included)"));
    }
  }
  // The count comes after the loop, so by now every answer is known to exist on the chosen kind of
  // mail.
  const Answer* count = Find(AnswerCatalogue::kCustomKey);
  if (count == nullptr) return;
  if (std::optional<std::string> misfit = CustomFieldsMisfit(count->value, Includes(AnswerCatalogue::kProductKey))) {
    ThrowFailure(count->Error(*misfit));
  }
}

std::optional<std::string> CustomFieldsMisfit(std::string_view count, bool product) {
  const int fit = kMaxCustomFieldGroups - (product ? 1 : 0);
  // Works on the digits as text, so no count can overflow. Leading zeros are skipped, but the last
  // digit is kept: "007" gives first = 2 and leaves 7, while "000" finds no other digit, falls
  // back to size - 1 = 2 and leaves 0. More than one digit left is a misfit by length alone, which
  // holds only while the maximum is below 10. An empty count would break the subtraction.
  const std::size_t first = std::min(count.find_first_not_of('0'), count.size() - 1);
  if (count.size() - first == 1 && count[first] - '0' <= fit) return std::nullopt;
  const std::string productOn = std::string(AnswerCatalogue::kProductKey) + "=on";
  if (product) return "at most " + std::to_string(fit) + " custom fields fit with " + productOn;
  return "at most " + std::to_string(fit) + " custom fields fit (" + std::to_string(fit - 1) + " with " + productOn + ")";
}

bool Answers::Includes(std::string_view row) const {
  const Answer* include = Find(row);
  // A row that was not answered gives false just as off does; a caller that must tell the two
  // apart uses Find.
  return include != nullptr && include->value == "on";
}

const Answer* Answers::Find(std::string_view key) const {
  for (const Answer& answer : m_answers) {
    // The pointer leads into m_answers, so adding another answer can invalidate it.
    if (answer.key->name == key) return &answer;
  }
  return nullptr;
}
