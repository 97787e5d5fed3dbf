// The stages of new and update, which each command runs in turn:
//   plan     what the run does to the project's folder (a ProjectPlan, each command its own);
//   confirm  the wizard takes the steps and ends with the confirmation of that plan;
//   write    a dry run prints its output; a real one writes the change, the output right before
//            the move;
//   verify   with --verify, javac checks the project as it stands after the run;
//   report   the dry run's note or the summary, javac's verdict, the JSON object.
// Those that both commands share are here.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "host/answers/Answers.h"
#include "host/app/CommandOptions.h"
#include "host/app/RunReport.h"
#include "host/app/WizardSession.h"
#include "host/base/ExitStatus.h"
#include "host/writing/GeneratedProject.h"
#include "host/writing/JavaVerifier.h"
#include "host/writing/ProjectWriter.h"

// What a command does to its project's folder.
struct ProjectPlan {
  std::filesystem::path destination;
  GeneratedProject change;   // what the writer writes and removes, the record included
  std::string output;        // standard output: before the move, or instead of it in a dry run
  GeneratedProject result;   // the project's own files as they stand after the run
  std::string verifyBlocked;  // the note of a run whose --verify does not run; empty: it runs
};

// How a command ends a run that was not cancelled.
struct Conclusion {
  std::string dryRunNote;        // a dry run's note, for the terminal and the page
  std::string summary;           // a written project's summary on the terminal
  std::string pageSummary;       // and on the web page
  std::vector<std::string> notes;  // after the summary
  ExitStatus status = ExitStatus::Done;
};

// Runs the wizard on `session` with `input` (its steps given `answers` when answered); then
// come the notes gathered meanwhile (`notes`: the pages have given the terminal back) and the
// confirmation's warnings. False when the run was cancelled, which is reported.
bool ConfirmStage(WizardSession& session, const WizardSession::Input& input, const Answers& answers,
                  const std::filesystem::path& destination, const std::vector<std::string>& notes,
                  RunReport& report, std::ostream& err);
// Writes the plan's change with `writer`, its output right before the move and notes while it
// waits for another run's lock; from then on the report lists the files. Throws HostError as
// ProjectWriter::Write does.
void WriteStage(ProjectWriter& writer, const ProjectPlan& plan, RunReport& report);
// Once the project is written (the writer's commit point) a signal no longer undoes: after each
// step the run stops here when one came, exit 1, with a message that says what was `written`
// ("the project was written to DIR") and the steps not done. Returns otherwise.
void StopIfSignalled(const std::string& written, const std::vector<std::string>& notDone);
// The step --verify would take, for StopIfSignalled's list: none where it does not run.
std::vector<std::string> VerifyStep(const ProjectPlan& plan, const CommandOptions& options);
// A dry run's writing stage: the plan's output, and the end of the run if a signal came
// meanwhile.
void PrintDryRun(const ProjectPlan& plan, RunReport& report);
// With --verify, what javac says of the plan's result: from memory in a dry run, else as
// written. Nothing without --verify, or when the plan says why it does not run (noted).
std::optional<JavaVerifier::Result> VerifyStage(const ProjectPlan& plan, const CommandOptions& options,
                                                RunReport& report);
// Ends the run: the dry run's note, or the summary unless javac rejects the project; then the
// conclusion's notes, javac's verdict and the JSON object. Returns the run's exit status.
ExitStatus ReportStage(const Conclusion& conclusion, const ProjectPlan& plan,
                       const std::optional<JavaVerifier::Result>& verified, bool dryRun, RunReport& report,
                       WizardSession& session);
