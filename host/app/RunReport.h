// What one run has to say: its status, where the project goes, the files, the dictionary, the
// warnings and the error of a failure. Printed as the text of standard output and the notes of
// standard error, as one JSON object (--json), or with -q only what must show.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "host/app/CommandOptions.h"
#include "host/base/ExitStatus.h"
#include "host/template/TemplateDictionary.h"

enum class OutputMode { Text, Quiet, Json };

class RunReport {
 public:
  RunReport(OutputMode mode, std::ostream& out, std::ostream& err) : m_mode(mode), m_out(out), m_err(err) {}

  // The mode that --json and -q ask for.
  static OutputMode ModeOf(const CommandOptions& options);
  // The text of standard output of a run that writes files: the confirmation, an empty line and
  // one line per file.
  static std::string Listing(const std::string& confirmation, const std::vector<std::string>& files);

  OutputMode Mode() const { return m_mode; }

  // "tidewell: warning: TEXT" on standard error, and kept for the JSON object.
  void Warn(const std::string& text);
  // "tidewell: TEXT" on standard error, dropped by -q.
  void Note(const std::string& text);
  // Lines already written as notes ("tidewell: note: ..."), dropped by -q.
  void NoteLines(const std::string& lines);

  // The project's folder as shown to the user and the files written or to be written (shown
  // paths); `replaced` are those among them that already existed.
  void SetProject(std::string destination, std::vector<std::string> files, std::vector<std::string> replaced);
  void SetRecord(std::string record) { m_strRecord = std::move(record); }
  // An update's unified diff (a dry run's; empty otherwise) and the files left with conflict
  // markers; the JSON object of an update holds both.
  void SetUpdate(std::string diff, std::vector<std::string> conflicts);
  void SetDictionary(TemplateDictionary dictionary) { m_dictionary = std::move(dictionary); }

  // The text of standard output (the confirmation and the file list, or the dictionary), only
  // without -q and --json; flushed. Throws HostError (generation failed) when it cannot be
  // written, which cancels the move it comes before.
  void PrintText(const std::string& text);
  // With --json, the object of a run that ended with `status` on standard output.
  void PrintJson(ExitStatus status);
  // A run that ends without a project: the message on standard error as "tidewell: MESSAGE",
  // and with --json the object with the status and the error on standard output.
  // A located message (FILE:LINE: ...) is written as it stands.
  void PrintFailure(ExitStatus status, const std::string& message, bool located = false);

  // The files that did not exist before the run.
  std::vector<std::string> Created() const;
  // The JSON object of the run.
  std::string Json(ExitStatus status, const std::optional<std::string>& error) const;

 private:
  OutputMode m_mode;
  std::ostream& m_out;
  std::ostream& m_err;
  std::string m_strDestination;
  std::vector<std::string> m_files;
  std::vector<std::string> m_replaced;
  std::string m_strRecord;
  bool m_bUpdate = false;
  std::string m_strDiff;
  std::vector<std::string> m_conflicts;
  TemplateDictionary m_dictionary;
  std::vector<std::string> m_warnings;
};
