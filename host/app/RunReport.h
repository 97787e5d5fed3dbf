// What one run has to say: its status, where the project goes, the files and what happened to
// each, the dictionary, the warnings and notes, and the error of a failure. Printed as the text
// of standard output and the messages of standard error, as one JSON object (--json), or with
// -q only what must show. The JSON object (schema 1) is written in two pieces: its beginning
// before the move, so that a standard output that cannot be written cancels the move, and the
// rest (the files, the messages, the error and the status) after it.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "host/app/CommandOptions.h"
#include "host/base/ExitStatus.h"
#include "host/base/Failure.h"
#include "host/base/Messages.h"
#include "host/template/TemplateDictionary.h"
#include "host/writing/GeneratedProject.h"
#include "host/writing/ProjectWriter.h"

enum class OutputMode { Text, Quiet, Json };

// A file of the run and its outcome: created, replaced, merged, conflict, kept, removed,
// stays-deleted or not-text.
struct ReportedFile {
  std::string path;  // as shown
  std::string outcome;
};

class RunReport {
 public:
  static constexpr int kSchema = 1;

  // In the mode that --json and -q ask for; -q drops the notes in both modes.
  RunReport(const CommandOptions& options, std::ostream& out, std::ostream& err);
  // The text of standard output of a run that writes files: the confirmation, an empty line and
  // one line per file.
  static std::string Listing(const std::string& confirmation, const std::vector<std::string>& files);

  OutputMode Mode() const { return m_mode; }

  // "tidewell: warning: TEXT" on standard error, and kept for the JSON object.
  void Warn(const std::string& text) { m_messages.Warn(text); }
  // "tidewell: note: TEXT" on standard error (dropped by -q), and kept for the JSON object.
  void Note(const std::string& text) { m_messages.Note(text); }
  // Notes already written in that form (Messages::NoteLine) elsewhere.
  void NoteLines(const std::string& lines) { m_messages.NoteLines(lines); }

  void SetDryRun(bool dryRun) { m_bDryRun = dryRun; }
  // The project's folder as shown to the user and the files written or to be written (shown
  // paths); `replaced` are those among them that already existed.
  void SetProject(std::string destination, std::vector<std::string> files, std::vector<std::string> replaced);
  // The files and their outcomes, where a run knows more than created and replaced.
  void SetFiles(std::vector<ReportedFile> files) { m_files = std::move(files); }
  void SetRecord(std::string record) { m_strRecord = std::move(record); }
  // An update's unified diff (a dry run's; empty otherwise); the JSON object of an update holds
  // it.
  void SetUpdate(std::string diff);
  void SetDictionary(TemplateDictionary dictionary) { m_dictionary = std::move(dictionary); }

  // Right before the move: the text of standard output (`text`, the listing or the dictionary)
  // without -q and --json, or the beginning of the JSON object with --json; flushed. Throws
  // HostError (generation failed, nothing written) when it cannot be written, which cancels the
  // move.
  void BeforeMove(const std::string& text);
  // The files are in place: from here on the report lists them whatever ends the run.
  void Moved() { m_bMoved = true; }
  // The ending that new and update share: writes `project` with `writer`, with BeforeMove(listing)
  // right before its move and notes of waiting for another run; then the files count as moved.
  void WriteProject(ProjectWriter& writer, const GeneratedProject& project, const std::string& listing);
  // The summary of a successful run on standard error, in text mode only.
  void PrintSummary(const std::string& summary);
  // The text of standard output of a run without a move (a dry run), as BeforeMove.
  void PrintText(const std::string& text);
  // With --json, the object (or its rest) of a run that ended with `status` on standard output.
  // After the move a report that cannot be written does not change the status: standard error
  // says that it was cut.
  void PrintJson(ExitStatus status);
  // A run that ends in a failure: its message on standard error, and with --json the object with
  // the status and the error on standard output.
  void PrintFailure(const Failure& failure);
  // Runs a command's work: a HostError it throws is reported here, after whatever the report
  // already wrote (the JSON object stays one), and its exit status returned.
  ExitStatus Reporting(const std::function<ExitStatus()>& work);
  void PrintFailure(ExitStatus status, const std::string& message) { PrintFailure(Failure(status, message)); }

  // The files that did not exist before the run.
  std::vector<std::string> Created() const;

 private:
  std::string JsonBeginning() const;
  std::string JsonRest(ExitStatus status, const std::optional<Failure>& error) const;
  void PrintJsonRest(ExitStatus status, const std::optional<Failure>& error);

  static OutputMode ModeOf(const CommandOptions& options);

  OutputMode m_mode;
  std::ostream& m_out;
  Messages m_messages;
  bool m_bDryRun = false;
  bool m_bBegun = false;  // the JSON object's beginning is out
  bool m_bMoved = false;
  std::string m_strDestination;
  std::vector<ReportedFile> m_files;
  std::string m_strRecord;
  bool m_bUpdate = false;
  std::string m_strDiff;
  TemplateDictionary m_dictionary;
};
