// The answers of a run: KEY=VALUE pairs from the command line and from an answers file, each
// checked against the answer catalogue before the wizard starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/answers/AnswerCatalogue.h"
#include "host/base/HostError.h"

// Why a count of `count` custom fields (digits) cannot fit step 2, with the product row
// included (`product`) or not; nothing when it fits.
std::optional<std::string> CustomFieldsMisfit(std::string_view count, bool product);

struct Answer {
  const AnswerKey* key = nullptr;
  std::string value;
  std::string origin;  // kArgumentOrigin or "FILE:LINE", for messages
  std::string file;    // the answers file it comes from; empty: the command line
  int line = 0;        // its line there

  static constexpr const char* kArgumentOrigin = "answer";  // given on the command line

  std::string Describe() const;  // "ORIGIN: KEY=VALUE"
  // The usage error "ORIGIN: KEY=VALUE: PROBLEM" about the answer's key, located (with its file
  // and line) when the answer came from a file.
  Failure Error(const std::string& problem) const;
  // Whether it changes a switch that has no control with `mail` (a field always included there).
  bool ChangesFixedSwitch(MailKind mail) const;
};

class Answers {
 public:
  // `command`: the command whose help lists the answer keys, named in the message of an unknown one.
  explicit Answers(std::string command = "new") : m_strCommand(std::move(command)) {}

  // Adds one KEY=VALUE of the command line (the value verbatim). Throws HostError (usage error)
  // for an unknown key, a value that does not fit, or a key given twice.
  void AddArgument(std::string_view argument);
  // Adds the lines of an answers file: KEY=VALUE, '#' comment lines, empty lines; values use
  // the escapes \\, \n, \r, \t. Answers given on the command line win over the file's. With
  // `unknownKeys`, a line whose key this version does not know is left out and named there
  // ("FILE:LINE: KEY").
  void AddFile(const std::string& name, std::string_view text, std::vector<std::string>* unknownKeys = nullptr);

  // Adds an answer read and checked before (a recorded one) as it is; its key must not be
  // answered yet.
  void AddChecked(Answer answer);

  bool Empty() const { return m_answers.empty(); }
  // The chosen kind of mail (support unless answered otherwise).
  MailKind Mail() const;
  // Throws HostError (usage error) for an answer that does not exist on the chosen kind of mail,
  // or a count of custom fields that step 2 cannot fit beside the product row.
  void CheckFitsMail() const;

  const Answer* Find(std::string_view key) const;
  // Whether the row's include answer is given as on.
  bool Includes(std::string_view row) const;
  const std::vector<Answer>& All() const { return m_answers; }

 private:
  // An answer of the command line (`file` empty) or of `line` of the answers file `file`.
  void Add(std::string_view text, const std::string& file, int line);
  std::string m_strCommand;
  std::vector<Answer> m_answers;
  std::vector<bool> m_fromFile;
};
