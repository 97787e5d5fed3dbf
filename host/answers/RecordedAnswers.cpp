// Writing and reading the record's answers, and laying new answers over them.
#include "host/answers/RecordedAnswers.h"

#include <optional>

#include "host/answers/InputFile.h"
#include "host/base/HostError.h"
#include "host/template/TextLines.h"

namespace {

// Writes and reads the record of a project, two header lines followed by answer lines, and merges
// its answers with those of a later run. Both headers begin with '#', so ReadAnswers can pass the
// whole text to Answers::AddFile, which skips them as comments. Under lets the new answers win and
// keeps a recorded one only where it still fits beside them.
constexpr std::string_view kVersionHeader = "# tidewell ";
constexpr std::string_view kNameHeader = "# name ";

// Why a recorded answer cannot stand beside the new answers `combined`, or nothing.
std::optional<std::string> Misfit(const Answer& answer, const Answers& combined, MailKind mail) {
  const std::string mailText = AnswerCatalogue::MailAnswerText(mail);
  if (!answer.key->For(mail).Exists()) return "it does not fit " + mailText;
  if (answer.ChangesFixedSwitch(mail)) return "the field is always included with " + mailText;
  if (!answer.key->row.empty()) {
    const Answer* include = combined.Find(answer.key->row);
    // Only an explicit off drops the row's other answers; a row without an include answer leaves
    // them in place.
    if (include != nullptr && include->value == "off") return answer.key->row + "=off";
  }
  if (answer.key->name == AnswerCatalogue::kCustomKey) {
    return CustomFieldsMisfit(answer.value, combined.Includes(AnswerCatalogue::kProductKey));
  }
  return std::nullopt;
}

}  // namespace

std::string RecordedAnswers::Text(std::string_view version, std::string_view name, std::string_view answerLines) {
  std::string text;
  text.append(kVersionHeader).append(version).append("\n");
  text.append(kNameHeader).append(name).append("\n");
  text.append(answerLines);
  return text;
}

RecordedAnswers RecordedAnswers::Read(const std::string& origin, std::string_view text) {
  RecordedAnswers record = ReadHeader(origin, text);
  record.ReadAnswers(origin, text);
  return record;
}

void RecordedAnswers::ReadAnswers(const std::string& origin, std::string_view text,
                                  std::vector<std::string>* unknownKeys) {
  m_answers.AddFile(origin, text, unknownKeys);
}

RecordedAnswers RecordedAnswers::ReadHeader(const std::string& origin, std::string_view text) {
  RecordedAnswers record;
  // The command name goes into the message for an unknown key, which then points to the help of
  // update.
  record.m_answers = Answers("update");
  TextLines lines(WithoutByteOrderMark(text));
  std::string_view line;
  // Next comes first in both conditions, so a line is consumed even when its header does not
  // match, and the name is looked for on the second line only. A header with nothing after it
  // leaves its field empty and is refused below like a missing one.
  if (lines.Next(line) && line.starts_with(kVersionHeader)) record.m_strVersion = line.substr(kVersionHeader.size());
  if (lines.Next(line) && line.starts_with(kNameHeader)) record.m_strName = line.substr(kNameHeader.size());
  if (record.m_strVersion.empty() || record.m_strName.empty()) {
    throw HostError(ExitStatus::InputRefused, origin + ": not a tidewell record (it must start with the lines \"" +
                                                  std::string(kVersionHeader) + "VERSION\" and \"" +
                                                  std::string(kNameHeader) + "NAME\")");
  }
  return record;
}

Answers RecordedAnswers::Under(const Answers& fresh, std::vector<std::string>& notes) const {
  // The row switches decide whether a row's other answers fit, so they are settled first.
  Answers switches;
  for (const Answer& answer : fresh.All()) switches.AddChecked(answer);
  for (const Answer& answer : m_answers.All()) {
    // A recorded answer joins this list only if no new one has its key, since AddChecked does not
    // look for duplicates. Answers that belong to a row stay out and are judged against the list
    // in the second loop.
    if (fresh.Find(answer.key->name) == nullptr && answer.key->row.empty()) switches.AddChecked(answer);
  }
  const MailKind mail = switches.Mail();

  Answers combined;
  for (const Answer& answer : m_answers.All()) {
    if (fresh.Find(answer.key->name) != nullptr) continue;
    // The test is against `switches`, not `combined`, which lacks the new answers until the end: a
    // new mail=person must already count when a recorded answer is judged.
    if (std::optional<std::string> misfit = Misfit(answer, switches, mail)) {
      notes.push_back("dropped the recorded answer " + answer.key->name + "=" + answer.value + ": " + *misfit);
      continue;
    }
    combined.AddChecked(answer);
  }
  // The new answers are taken untested; one that does not fit the mail is for CheckFitsMail to
  // report.
  for (const Answer& answer : fresh.All()) combined.AddChecked(answer);
  return combined;
}
