// The whole of one "tidewell new" run.
#include "host/app/NewProjectCommand.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>

#include "host/answers/InputText.h"
#include "host/answers/RecordedAnswers.h"
#include "host/app/DestinationText.h"
#include "host/app/DictionaryPrinter.h"
#include "host/app/ProjectName.h"
#include "host/app/ProjectSummary.h"
#include "host/app/RunReport.h"
#include "host/app/VerifyReport.h"
#include "host/app/WizardSession.h"
#include "host/app/WrappedText.h"
#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/base/Utf8Path.h"
#include "host/frame/LoadedModule.h"
#include "host/writing/JavaVerifier.h"
#include "host/writing/PendingFile.h"
#include "host/writing/ProjectRecord.h"
#include "host/writing/ProjectWriter.h"

namespace fs = std::filesystem;

namespace {

ExitStatus RunNew(const CommandOptions& o, RunReport& report, std::ostream& err) {
  report.SetDryRun(o.dryRun);
  if (const ErrorOr<void> checked = CheckProjectName(o.name); !checked) {
    throw HostError(ExitStatus::InputRefused,
                    "cannot use \"" + TypedText(o.name) + "\" as the project name: " + checked.Error().message);
  }

  std::optional<fs::path> answersTarget;
  if (!o.saveAnswersPath.empty()) answersTarget = PendingFile::Target(Utf8Path(o.saveAnswersPath)).ValueOrThrow();
  const WizardSession::Input input =
      WizardSession::Input::Read(o, o.answerArguments);
  input.answers.CheckFitsMail();

  ProjectWriter writer(Utf8Path(o.outputFolder.empty() ? o.name : o.outputFolder), o.force);
  for (const std::string& warning : writer.CheckDestination()) report.Warn(warning);
  if (answersTarget) {
    for (const fs::path& left : PendingFile::Leftovers(*answersTarget)) {
      report.Warn(ShownPath(left).string() + " was left by an interrupted run that saved answers to " +
                  ShownPath(*answersTarget).string() + "; remove it");
    }
  }
  if (input.noTerminal) report.Note("no terminal on standard input and output: every step keeps its initial choices");

  WizardSession session(o.modulePath, o.name);
  if (!session.Run(input, input.answers, writer.Destination(), err,
                   [&](const std::string& warning) { report.Warn(warning); })) {
    report.PrintFailure(ExitStatus::Cancelled, WizardSession::kCancelled);
    return ExitStatus::Cancelled;
  }
  for (const std::string& warning : session.Warnings()) report.Warn(warning);
  const TemplateDictionary& dictionary = session.Dictionary();
  const GeneratedProject& project = session.Project();
  // From here on a signal is only noted: the writer undoes its moves, and no temporary file is
  // left behind.
  const CancelSignals::Deferral deferral;
  std::optional<PendingFile> savedAnswers;
  if (answersTarget) {
    savedAnswers.emplace(*answersTarget, "# Answers of tidewell new " + o.name +
                                                "; give them back with --answers.\n" + session.AnswerLines());
  }

  std::error_code unlike;
  if (savedAnswers && fs::equivalent(savedAnswers->Folder(), writer.Destination(), unlike)) {
    writer.IgnoreOwnFile(savedAnswers->TemporaryName());
  }
  GeneratedProject written = project;
  if (!o.noRecord) {
    ProjectRecord::Add(written, project,
                       RecordedAnswers::Text(LoadedModuleVersion().value_or("?"), o.name, session.GivenAnswerLines()),
                       writer.Destination());
    report.SetRecord(ShownPath(writer.Destination() / ProjectRecord::kFolder).string());
  }
  std::vector<fs::path> files;
  std::vector<std::string> shownFiles;
  std::vector<std::string> replaced;
  for (const GeneratedFile& file : project.files) {
    files.push_back(writer.Destination() / file.path);
    shownFiles.push_back(ShownPath(files.back()).string());
    std::error_code error;
    if (fs::symlink_status(files.back(), error).type() != fs::file_type::not_found) replaced.push_back(shownFiles.back());
  }
  const std::string shownDestination = ShownPath(writer.Destination()).string();
  report.SetProject(shownDestination, shownFiles, replaced);
  report.SetDictionary(dictionary);
  // A person who confirmed in the pages has seen the confirmation, and the summary names the
  // files: standard output repeats neither.
  const std::string listing = o.printDictionary ? PrintDictionary(dictionary)
                              : input.interactive ? std::string()
                                                  : RunReport::Listing(session.Confirmation(), shownFiles);
  if (o.dryRun) {
    report.PrintText(listing);
    CancelSignals::CancelIfArrived();
  } else {
    report.WriteProject(writer, written, listing);
  }
  if (savedAnswers) savedAnswers->Commit();

  std::optional<JavaVerifier::Result> verified;
  if (o.verify) verified = (o.dryRun ? JavaVerifier::Verify(project) : JavaVerifier::Verify(files)).ValueOrThrow();
  const bool rejected = verified && JavacRejects(*verified);
  if (o.dryRun) {
    const std::string note = "dry run; nothing was written to " + shownDestination +
                             (replaced.empty() ? "" : "; these files exist and would be replaced: " + JoinedList(replaced));
    report.Note(note);
    session.Conclude(note);
  } else if (!rejected) {
    // The terminal shows paths from where tidewell started; the page, which knows no such
    // place, the absolute ones.
    const auto summaryAt = [&](const fs::path& destination, const fs::path& record) {
      std::string summary = ProjectSummary(o.name, destination, project);
      if (!o.noRecord) {
        summary += "Its record of the answers and the files as generated is in " + EscapedPath(record.string()) +
                   "; tidewell update changes the answers later and keeps your edits.\n";
      }
      if (!replaced.empty()) summary += ReplacedSummary(replaced, report.Created());
      return summary;
    };
    const fs::path shown = ShownPath(writer.Destination());
    report.PrintSummary(WrappedLines(summaryAt(shown, ShownPath(writer.Destination() / ProjectRecord::kFolder)),
                                     TerminalWidth(STDERR_FILENO)));
    std::error_code error;
    const fs::path absolute = fs::absolute(writer.Destination(), error).lexically_normal();
    session.Conclude(summaryAt(absolute, absolute / ProjectRecord::kFolder));
  }
  if (verified) {
    const std::string where = o.dryRun ? "generated" : "written to " + shownDestination;
    const ExitStatus status = ReportVerified(*verified, where, report, session);
    if (status != ExitStatus::Done) return status;
  }
  report.PrintJson(ExitStatus::Done);
  return ExitStatus::Done;
}

}  // namespace

ExitStatus RunNewCommand(const CommandOptions& o, std::ostream& out, std::ostream& err) {
  RunReport report(RunReport::ModeOf(o), out, err);
  return report.Reporting([&] { return RunNew(o, report, err); });
}
