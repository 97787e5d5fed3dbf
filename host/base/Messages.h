// The forms of the program's messages on standard error, each spelled here once:
//   tidewell: MESSAGE             an error, or what the run says beside its output
//   tidewell: warning: MESSAGE    a warning
//   tidewell: note: MESSAGE       a note (dropped by -q)
//   step N: MESSAGE               a step that refused to be left
//   FILE:LINE: MESSAGE            an error about a line of a script or answers file
// Messages writes them and keeps the warnings and notes for the JSON object of the run.
// Code that finds a warning or a note before the run can say it keeps it as a value (Message),
// never as text in one of these forms.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"

// A warning or a note found before it could be said.
struct Message {
  enum class Kind { Warning, Note };
  Kind kind;
  std::string text;
};

class Messages {
 public:
  static constexpr std::string_view kProgram = "tidewell";

  // The lines of each form, with their newline.
  static std::string MessageLine(std::string_view text);
  static std::string WarningLine(std::string_view text);
  static std::string NoteLine(std::string_view text);
  static std::string StepRefusalLine(int step, std::string_view text);
  // A failure's line: a located one as it stands, any other as an error.
  static std::string FailureLine(const Failure& failure);

  // `quiet`: notes are kept but not written.
  Messages(std::ostream& err, bool quiet) : m_err(err), m_bQuiet(quiet) {}

  void Error(const Failure& failure);
  void Warn(const std::string& text);
  void Note(const std::string& text);
  // A warning or a note, as Warn or Note.
  void Say(const Message& message);
  // The summary of a successful run: plain text, dropped when quiet.
  void Summary(std::string_view text);

  const std::vector<std::string>& Warnings() const { return m_warnings; }
  const std::vector<std::string>& Notes() const { return m_notes; }

 private:
  std::ostream& m_err;
  bool m_bQuiet;
  std::vector<std::string> m_warnings;
  std::vector<std::string> m_notes;
};
