// Writing, verifying and reporting a planned project, for new and update alike.
#include "host/app/ProjectStages.h"

#include "host/app/VerifyReport.h"
#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/base/ShownPath.h"

// Carries a planned project from the wizard to the exit status, with each stage handing its texts
// to the RunReport. Failures leave as HostError, but a cancelled wizard is reported here and
// returned as false, and javac's verdict travels as a result that ReportStage turns into a status.
// The notes wait until the session's run has returned, and come out even when it was cancelled.
bool ConfirmStage(WizardSession& session, const WizardSession::Input& input, const Answers& answers,
                  const std::filesystem::path& destination, const std::vector<std::string>& notes,
                  RunReport& report, std::ostream& err) {
  const bool finished =
      session.Run(input, answers, destination, err, [&](const std::string& warning) { report.Warn(warning); });
  for (const std::string& note : notes) report.Note(note);
  if (!finished) {
    report.PrintFailure(ExitStatus::Cancelled, WizardSession::kCancelled);
    return false;
  }
  for (const std::string& warning : session.Warnings()) report.Warn(warning);
  return true;
}

void WriteStage(ProjectWriter& writer, const ProjectPlan& plan, RunReport& report) {
  writer.Write(
      plan.change, [&] { report.BeforeMove(plan.output); }, [&](const std::string& note) { report.Note(note); });
  // Reached only when Write returned normally; if it throws, the report is not told of a move.
  report.Moved();
}

void StopIfSignalled(const std::string& written, const std::vector<std::string>& notDone) {
  const int signal = CancelSignals::Arrived();
  if (signal == 0) return;
  std::string message = std::string("stopped by ") + CancelSignals::NameOf(signal) + " after " + written;
  // Two steps A and B give "; not done: A, B"; an empty list adds nothing.
  for (std::size_t i = 0; i < notDone.size(); ++i) message += (i == 0 ? "; not done: " : ", ") + notDone[i];
  throw HostError(ExitStatus::Cancelled, message);
}

std::vector<std::string> VerifyStep(const ProjectPlan& plan, const CommandOptions& options) {
  // Must keep the same conditions as VerifyStage, or a stopped run would name a check that was not
  // due.
  if (!options.verify || !plan.verifyBlocked.empty()) return {};
  return {"the check with javac (--verify)"};
}

void PrintDryRun(const ProjectPlan& plan, RunReport& report) {
  report.PrintText(plan.output);
  // Comes after the printing, so a signal that arrived during it still ends the run.
  CancelSignals::CancelIfArrived();
}

std::optional<JavaVerifier::Result> VerifyStage(const ProjectPlan& plan, const CommandOptions& options,
                                                RunReport& report) {
  if (!options.verify) return std::nullopt;
  if (!plan.verifyBlocked.empty()) {
    report.Note(plan.verifyBlocked);
    return std::nullopt;
  }
  // A dry run has no files on disk to name, so the generated project itself is passed.
  // ValueOrThrow throws when the check yields no result.
  if (options.dryRun) return JavaVerifier::Verify(plan.result).ValueOrThrow();
  std::vector<std::filesystem::path> files;
  // Taken from `result`, not `change`, so files the run left alone are checked too and the record
  // is not.
  for (const GeneratedFile& file : plan.result.files) files.push_back(plan.destination / file.path);
  return JavaVerifier::Verify(files).ValueOrThrow();
}

ExitStatus ReportStage(const Conclusion& conclusion, const ProjectPlan& plan,
                       const std::optional<JavaVerifier::Result>& verified, bool dryRun, RunReport& report,
                       WizardSession& session) {
  if (dryRun) {
    report.Note(conclusion.dryRunNote);
    session.Conclude(conclusion.dryRunNote);
  } else if (!verified || !JavacRejects(*verified)) {
    // A project that javac rejects gets no summary; ReportVerified below speaks for it. Without a
    // verdict the summary is printed.
    report.PrintSummary(conclusion.summary);
    session.Conclude(conclusion.pageSummary);
  }
  for (const std::string& note : conclusion.notes) report.Note(note);
  if (verified) {
    const std::string where = dryRun ? "generated" : "written to " + MessagePath(ShownPath(plan.destination));
    const ExitStatus status = ReportVerified(*verified, where, report, session);
    // Any other status ends the stage here, so it takes precedence over the conclusion's own
    // status.
    if (status != ExitStatus::Done) return status;
  }
  // The same status goes into the JSON object and back to the caller, which keeps the two in
  // agreement.
  report.PrintJson(conclusion.status);
  return conclusion.status;
}
