// The JSON object of a run (--json, schema 1) on standard output: its status, where the project
// goes, the files and what happened to each, the dictionary, the warnings and notes, and the
// error of a failure. It is written in two pieces: its beginning before the move, so that a
// standard output that cannot be written cancels the move, and the rest (the files, the
// messages, the error and the status) after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/app/StandardOutput.h"
#include "host/base/ExitStatus.h"
#include "host/base/Failure.h"
#include "host/base/Messages.h"
#include "host/template/TemplateDictionary.h"

// A file of the run and its outcome: created, replaced, merged, conflict, kept, removed,
// stays-deleted, not-text, or restored (by update --undo).
struct ReportedFile {
  std::string path;  // as shown
  std::string outcome;
};

class JsonReport {
 public:
  static constexpr int kSchema = 1;

  // `shown`: the run prints the object (--json); otherwise it writes nothing. The warnings and
  // notes are those `messages` kept.
  JsonReport(bool shown, StandardOutput& out, Messages& messages) : m_bShown(shown), m_out(out), m_messages(messages) {}

  void SetDryRun(bool dryRun) { m_bDryRun = dryRun; }
  void SetDestination(std::string destination) { m_strDestination = std::move(destination); }
  void SetFiles(std::vector<ReportedFile> files) { m_files = std::move(files); }
  void SetRecord(std::string record) { m_strRecord = std::move(record); }
  // An update's object holds its unified diff: of the changes it made, or a dry run would make
  // (empty where it failed before its moves).
  void SetUpdate(std::string diff);
  void SetDictionary(TemplateDictionary dictionary) { m_dictionary = std::move(dictionary); }
  // The files are in place: from here on the object lists them whatever ends the run.
  void Moved() { m_bMoved = true; }

  // The whole object of a run that a signal cancels, as it stands now.
  std::string CancelledObject(const std::string& message) const;
  // Right before the move: the object's beginning, flushed. Throws HostError (generation
  // failed, nothing written) when it cannot be written, which cancels the move.
  void Begin();
  // The object (or its rest, after Begin) of a run that ended with `status`, with `error` when
  // it failed. The object of a successful run that began nothing must get out (HostError as
  // Begin); after the move a rest that cannot be written does not change the status: standard
  // error says that it was cut.
  void End(ExitStatus status, const std::optional<Failure>& error);

 private:
  std::string Beginning() const;
  std::string Rest(ExitStatus status, const std::optional<Failure>& error) const;

  bool m_bShown;
  StandardOutput& m_out;
  Messages& m_messages;
  bool m_bBegun = false;
  bool m_bMoved = false;
  bool m_bDryRun = false;
  std::string m_strDestination;
  std::vector<ReportedFile> m_files;
  std::string m_strRecord;
  bool m_bUpdate = false;
  std::string m_strDiff;
  TemplateDictionary m_dictionary;
};
