// What one run has to say, in the form its options ask for: the text (TextReport), one JSON
// object (--json, JsonReport), or with -q only what must show. Errors, warnings and notes go to
// standard error in every form, written by Messages, which keeps the warnings and notes for the
// JSON object; standard output is written through StandardOutput.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "host/app/CommandOptions.h"
#include "host/app/JsonReport.h"
#include "host/app/StandardOutput.h"
#include "host/app/TextReport.h"
#include "host/base/ExitStatus.h"
#include "host/base/Failure.h"
#include "host/base/Messages.h"
#include "host/template/TemplateDictionary.h"

enum class OutputMode { Text, Quiet, Json };

class RunReport {
 public:
  // In the mode that --json and -q ask for; -q drops the notes in both modes.
  RunReport(const CommandOptions& options, std::ostream& out, std::ostream& err);

  // The files written or to be written (shown paths) as created, or as replaced where they are
  // among `existing`.
  static std::vector<ReportedFile> WrittenFiles(const std::vector<std::string>& files,
                                                const std::vector<std::string>& existing);

  OutputMode Mode() const { return m_mode; }

  // "tidewell: warning: TEXT" on standard error, and kept for the JSON object.
  void Warn(const std::string& text) { m_messages.Warn(text); }
  // "tidewell: note: TEXT" on standard error (dropped by -q), and kept for the JSON object.
  void Note(const std::string& text) { m_messages.Note(text); }
  void Say(const Message& message) { m_messages.Say(message); }

  // What the JSON object says of the run.
  void SetDryRun(bool dryRun) { m_json.SetDryRun(dryRun); }
  // The project's folder as shown to the user and its files with their outcomes.
  void SetProject(std::string destination, std::vector<ReportedFile> files);
  void SetRecord(std::string record) { m_json.SetRecord(std::move(record)); }
  // An update's unified diff, of the changes it makes (or, a dry run, would make).
  void SetUpdate(std::string diff) { m_json.SetUpdate(std::move(diff)); }
  void SetDictionary(TemplateDictionary dictionary) { m_json.SetDictionary(std::move(dictionary)); }

  // Right before the move: the text of standard output (`text`, the listing or the dictionary)
  // without -q and --json, or the beginning of the JSON object with --json; flushed. Throws
  // HostError (generation failed, nothing written) when it cannot be written, which cancels the
  // move.
  void BeforeMove(const std::string& text);
  // The files are in place: from here on the report lists them whatever ends the run.
  void Moved() { m_json.Moved(); }
  // The summary of a successful run on standard error, in text mode only.
  void PrintSummary(const std::string& summary) { m_text.Summary(summary); }
  // The text of standard output of a run without a move (a dry run), as BeforeMove.
  void PrintText(const std::string& text) { m_text.Output(text); }
  // With --json, the object (or its rest) of a run that ended with `status` on standard output.
  void PrintJson(ExitStatus status) { m_json.End(status, std::nullopt); }
  // A run that ends in a failure: its message on standard error, and with --json the object with
  // the status and the error on standard output.
  void PrintFailure(const Failure& failure);
  void PrintFailure(ExitStatus status, const std::string& message) { PrintFailure(Failure(status, message)); }
  // Runs a command's work: a HostError it throws is reported here, after whatever the report
  // already wrote (the JSON object stays one), and its exit status returned.
  ExitStatus Reporting(const std::function<ExitStatus()>& work);

 private:
  static OutputMode ModeOf(const CommandOptions& options);

  OutputMode m_mode;
  Messages m_messages;
  StandardOutput m_out;
  TextReport m_text;
  JsonReport m_json;
};
