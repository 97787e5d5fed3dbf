// The whole of one "tidewell new" run, stage by stage.
#include "host/app/NewProjectCommand.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "host/answers/InputText.h"
#include "host/answers/RecordedAnswers.h"
#include "host/app/BuildFeatures.h"
#include "host/app/DestinationText.h"
#include "host/app/DictionaryPrinter.h"
#include "host/app/ProjectName.h"
#include "host/app/ProjectStages.h"
#include "host/app/ProjectSummary.h"
#include "host/app/RunReport.h"
#include "host/app/TextReport.h"
#include "host/app/WizardSession.h"
#include "host/app/WrappedText.h"
#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/base/SystemWords.h"
#include "host/base/Utf8Path.h"
#include "host/frame/LoadedModule.h"
#include "host/writing/PendingFile.h"
#include "host/writing/ProjectRecord.h"
#include "host/writing/ProjectWriter.h"
#include "host/writing/UpdateUndo.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNothingWritten = "nothing was written";

// What new takes in before the wizard: the steps' input and where --save-answers writes.
struct NewInput {
  WizardSession::Input input;
  std::optional<fs::path> answersTarget;
};

// Checks the name, the file of --save-answers and the answers before anything else.
NewInput ReadNewInput(const CommandOptions& o) {
  if (const ErrorOr<void> checked = CheckProjectName(o.name); !checked) {
    throw HostError(ExitStatus::InputRefused,
                    "cannot use \"" + TypedText(o.name) + "\" as the project name: " + checked.Error().message);
  }
  NewInput taken;
  if (!o.saveAnswersPath.empty()) taken.answersTarget = PendingFile::Target(Utf8Path(o.saveAnswersPath)).ValueOrThrow();
  taken.input = WizardSession::Input::Read(o, "new", o.answerArguments);
  taken.input.answers.CheckFitsMail();
  return taken;
}

// Refuses a destination that cannot take the project, and warns of what interrupted runs left.
void CheckDestination(ProjectWriter& writer, const NewInput& taken, RunReport& report) {
  for (const std::string& warning : writer.CheckDestination()) report.Warn(warning);
  if (taken.answersTarget) {
    for (const fs::path& left : PendingFile::Leftovers(*taken.answersTarget)) {
      report.Warn(MessagePath(ShownPath(left)) + " was left by an interrupted run that saved answers to " +
                  MessagePath(ShownPath(*taken.answersTarget)) + "; remove it");
    }
  }
  if (taken.input.noTerminal) {
    report.Note("no terminal on standard input and output: every step keeps its initial choices");
  }
}

// The answers of --save-answers into `saved`: a temporary file beside their target until the
// project is written, which the writer does not count in the destination.
void PendAnswers(std::optional<PendingFile>& saved, const CommandOptions& o, const fs::path& target,
                 const WizardSession& session, ProjectWriter& writer) {
  saved.emplace(target, "# Answers of tidewell new " + o.name + "; give them back with --answers.\n" +
                            session.AnswerLines());
  std::error_code unlike;
  if (fs::equivalent(saved->Folder(), writer.Destination(), unlike)) writer.IgnoreOwnFile(saved->TemporaryName());
}

// Refuses --save-answers naming a file the project writes, or one in its record's folder.
void RefuseProjectFile(const CommandOptions& o, const fs::path& target, const fs::path& destination,
                       const GeneratedProject& project) {
  std::error_code error;
  const fs::path saved = fs::weakly_canonical(fs::absolute(target, error), error);
  const fs::path folder = fs::weakly_canonical(fs::absolute(destination, error), error);
  const auto refuse = [&](const std::string& why) {
    throw HostError(ExitStatus::UsageError,
                    "cannot save the answers to " + EscapedPath(o.saveAnswersPath) + ": " + why);
  };
  for (const GeneratedFile& file : project.files) {
    if (saved == (folder / Utf8Path(file.path)).lexically_normal()) refuse("the project writes that file");
  }
  const fs::path record = folder / ProjectRecord::kFolder;
  const auto [recordEnd, savedAt] = std::mismatch(record.begin(), record.end(), saved.begin(), saved.end());
  if (recordEnd == record.end()) refuse("it lies in the project's record, " + MessagePath(ShownPath(record)));
}

// Runs `save`, a step of --save-answers; its failure also says `outcome`, what became of the
// project.
void SavingAnswers(const std::function<void()>& save, const std::string& outcome) {
  try {
    save();
  } catch (const HostError& error) {
    Failure failure = error.GetFailure();
    failure.message += "; " + outcome;
    ThrowFailure(std::move(failure));
  }
}

// The plan of a new project: the generated files and the record, the files among them that
// exist already, and standard output.
struct NewPlan {
  ProjectPlan project;
  std::vector<std::string> files;     // as shown
  std::vector<std::string> replaced;  // those that exist already
};

NewPlan PlanNew(const CommandOptions& o, const WizardSession::Input& input, const WizardSession& session,
                const fs::path& destination, RunReport& report) {
  NewPlan plan;
  plan.project.destination = destination;
  plan.project.result = session.Project();
  plan.project.change = session.Project();
  if (!o.noRecord) {
    ProjectRecord::Add(plan.project.change, session.Project(),
                       RecordedAnswers::Text(LoadedModuleVersion().value_or("?"), o.name, session.GivenAnswerLines()),
                       ProjectRecord::ReadFolder(destination, ProjectRecord::kBase));
    report.SetRecord(ShownPath(destination / ProjectRecord::kFolder).string());
  }
  // A new project has no update to undo: an old project's undo list goes.
  std::error_code unlisted;
  if (fs::symlink_status(destination / UpdateUndo::kManifest, unlisted).type() != fs::file_type::not_found) {
    plan.project.change.removals.push_back(UpdateUndo::kManifest);
  }
  for (const GeneratedFile& file : session.Project().files) {
    const fs::path path = destination / file.path;
    plan.files.push_back(ShownPath(path).string());
    std::error_code error;
    if (fs::symlink_status(path, error).type() != fs::file_type::not_found) plan.replaced.push_back(plan.files.back());
  }
  report.SetProject(ShownPath(destination).string(), RunReport::WrittenFiles(plan.files, plan.replaced));
  report.SetDictionary(session.Dictionary());
  // A person who confirmed in the pages has seen the confirmation, and the summary names the
  // files: standard output repeats neither.
  plan.project.output = o.printDictionary   ? PrintDictionary(session.Dictionary())
                        : input.interactive ? std::string()
                                            : TextReport::Listing(session.Confirmation(), plan.files);
  return plan;
}

// The report stage's texts: what a dry run would replace, and the summary of the project.
Conclusion ConcludeNew(const CommandOptions& o, const NewPlan& plan) {
  const fs::path& destination = plan.project.destination;
  Conclusion conclusion;
  std::vector<std::string> replaced;
  for (const std::string& file : plan.replaced) replaced.push_back(SystemPathText(Utf8Path(file)));
  conclusion.dryRunNote = "dry run; nothing was written to " + MessagePath(ShownPath(destination)) +
                          (plan.replaced.empty() ? "" : "; these files exist and would be replaced: " +
                                                            JoinedList(replaced));
  std::vector<std::string> created;
  for (const std::string& file : plan.files) {
    if (std::find(plan.replaced.begin(), plan.replaced.end(), file) == plan.replaced.end()) created.push_back(file);
  }
  // A run that replaced only some files lists which before what was written.
  const bool mixed = !plan.replaced.empty() && !created.empty();
  const std::string_view deed = plan.replaced.empty() ? "Created" : mixed ? "Wrote" : "Replaced";
  // The terminal shows paths from where tidewell started; the page, which knows no such place,
  // the absolute ones.
  const auto summaryAt = [&](const fs::path& folder, const fs::path& record) {
    std::string details;
    if (!o.noRecord) {
      details += "Its record of the answers and the files as generated is in " + MessagePath(record) +
                 (InThisBuild(Feature::Update) ? "; tidewell update changes the answers later and keeps your edits.\n"
                                               : ".\n");
    }
    if (mixed) details += ReplacedSummary(plan.replaced, created);
    return ProjectSummary(deed, o.name, folder, plan.project.result, details);
  };
  conclusion.summary = WrappedLines(summaryAt(ShownPath(destination), ShownPath(destination / ProjectRecord::kFolder)),
                                    TerminalWidth(STDERR_FILENO));
  std::error_code error;
  const fs::path absolute = fs::absolute(destination, error).lexically_normal();
  conclusion.pageSummary = summaryAt(absolute, absolute / ProjectRecord::kFolder);
  return conclusion;
}

ExitStatus RunNew(const CommandOptions& o, RunReport& report, std::ostream& err) {
  report.SetDryRun(o.dryRun);
  const NewInput taken = ReadNewInput(o);
  ProjectWriter writer(Utf8Path(o.outputFolder.empty() ? o.name : o.outputFolder), o.force);
  CheckDestination(writer, taken, report);

  WizardSession session(o.modulePath, o.name);
  if (!ConfirmStage(session, taken.input, taken.input.answers, writer.Destination(), {}, report, err)) {
    return ExitStatus::Cancelled;
  }
  if (taken.answersTarget) RefuseProjectFile(o, *taken.answersTarget, writer.Destination(), session.Project());
  // From here on a signal is only noted: up to the last move the writer undoes its moves, and no
  // temporary file is left behind; after it the run stops after the step at hand.
  const CancelSignals::Deferral deferral;
  std::optional<PendingFile> savedAnswers;
  if (taken.answersTarget) {
    SavingAnswers([&] { PendAnswers(savedAnswers, o, *taken.answersTarget, session, writer); }, kNothingWritten);
  }
  // The record's base is read under the lock, once an interrupted run into the folder is whole.
  const auto note = [&](const std::string& text) { report.Note(text); };
  for (const std::string& recovered : writer.LockAndRecover(note, o.dryRun)) report.Note(recovered);
  const NewPlan plan = PlanNew(o, taken.input, session, writer.Destination(), report);

  if (o.dryRun) {
    PrintDryRun(plan.project, report);
    if (savedAnswers) SavingAnswers([&] { savedAnswers->Commit(); }, kNothingWritten);
  } else {
    WriteStage(writer, plan.project, report);
    const std::string written = "the project was written to " + MessagePath(ShownPath(writer.Destination()));
    std::vector<std::string> notDone = VerifyStep(plan.project, o);
    if (savedAnswers) notDone.insert(notDone.begin(), "saving the answers to " + MessagePath(ShownPath(*taken.answersTarget)));
    StopIfSignalled(written, notDone);
    if (savedAnswers) SavingAnswers([&] { savedAnswers->Commit(); }, written + "; the answers were not saved");
    StopIfSignalled(written, VerifyStep(plan.project, o));
  }
  const std::optional<JavaVerifier::Result> verified = VerifyStage(plan.project, o, report);
  return ReportStage(ConcludeNew(o, plan), plan.project, verified, o.dryRun, report, session);
}

}  // namespace

ExitStatus RunNewCommand(const CommandOptions& o, std::ostream& out, std::ostream& err) {
  RunReport report(o, out, err);
  return report.Reporting([&] { return RunNew(o, report, err); });
}
