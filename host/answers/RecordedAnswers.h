// The answers file of a project's record (.tidewell/answers): the header lines "# tidewell
// VERSION" and "# name NAME", then the final answers of the run as --save-answers writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/answers/Answers.h"

class RecordedAnswers {
 public:
  // The file's text for a project `name` made by tidewell `version` with the answer lines of
  // AnswerRecorder.
  static std::string Text(std::string_view version, std::string_view name, std::string_view answerLines);
  // Reads the file `origin` (as messages name it): its header, then its answers. Throws
  // HostError (input refused) for a file without its header, (usage error) for an answer that
  // cannot be read.
  static RecordedAnswers Read(const std::string& origin, std::string_view text);
  // Reads the header alone (a byte-order mark before it skipped), so that its version is looked
  // at before the answers; ReadAnswers reads them then. Throws as Read does.
  static RecordedAnswers ReadHeader(const std::string& origin, std::string_view text);
  // With `unknownKeys`, the answers whose key this version does not know are left out and named
  // there (as Answers::AddFile does).
  void ReadAnswers(const std::string& origin, std::string_view text, std::vector<std::string>* unknownKeys = nullptr);

  const std::string& Version() const { return m_strVersion; }
  const std::string& Name() const { return m_strName; }
  const Answers& All() const { return m_answers; }

  // The answers of an update: the recorded ones that still fit the new ones, then the new
  // ones. A recorded answer that the new ones override is left out; one that no longer fits
  // them (a support-only row after mail=person, a field's answer after ROW=off) is dropped,
  // and a note that says so added to `notes`.
  Answers Under(const Answers& fresh, std::vector<std::string>& notes) const;

 private:
  std::string m_strVersion;
  std::string m_strName;
  Answers m_answers;
};
