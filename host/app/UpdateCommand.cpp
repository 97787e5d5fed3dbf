// The whole of one "tidewell update" run, stage by stage.
#include "host/app/UpdateCommand.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "host/answers/AnswerCatalogue.h"
#include "host/answers/RecordedAnswers.h"
#include "host/app/DestinationText.h"
#include "host/app/ProjectName.h"
#include "host/app/ProjectStages.h"
#include "host/app/RecordedBase.h"
#include "host/app/RunReport.h"
#include "host/app/TextReport.h"
#include "host/app/WizardSession.h"
#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/base/SystemError.h"
#include "host/base/Utf8Path.h"
#include "host/base/WholeFile.h"
#include "host/frame/LoadedModule.h"
#include "host/writing/FolderLock.h"
#include "host/writing/GitWorkTree.h"
#include "host/writing/JournalRecovery.h"
#include "host/writing/MergePlan.h"
#include "host/writing/Merger.h"
#include "host/writing/ProjectRecord.h"
#include "host/writing/ProjectWriter.h"
#include "host/writing/UpdateUndo.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw HostError(ExitStatus::InputRefused, message); }

// The operands: the project's folder (the first without '=', or with a '/' or '\' before its
// first '=', which no answer's key holds: ./a=b) and the answers.
struct Operands {
  std::string folder;
  std::vector<std::string> answers;
};

Operands SplitOperands(const std::vector<std::string>& operands) {
  Operands split;
  for (const std::string& operand : operands) {
    const std::size_t equals = operand.find('=');
    if (split.folder.empty() && (equals == std::string::npos || operand.find_last_of("/\\", equals) != std::string::npos)) {
      split.folder = operand;
      continue;
    }
    std::error_code error;
    if (equals != std::string::npos && AnswerCatalogue::Get().Find(operand.substr(0, equals)) == nullptr &&
        fs::is_directory(fs::symlink_status(Utf8Path(operand), error))) {
      throw HostError(ExitStatus::UsageError, "'" + EscapedPath(operand) + "' reads as an answer, and is a folder: write ./" +
                                                  EscapedPath(operand) + " for the folder");
    }
    split.answers.push_back(operand);
  }
  return split;
}

// The project's folder, as the real path of `folder` (default: here).
fs::path ProjectFolder(const std::string& folder) {
  std::error_code error;
  const std::string shown = EscapedPath(folder.empty() ? "." : folder);
  const fs::path given = Utf8Path(folder.empty() ? "." : folder);
  const fs::file_status status = fs::status(given, error);
  if (status.type() == fs::file_type::not_found) Refuse("cannot update " + shown + ": it does not exist");
  if (error) Refuse("cannot update " + shown + ": " + SystemText(error));
  if (!fs::is_directory(status)) Refuse("cannot update " + shown + ": it is not a folder");
  const fs::path destination = fs::canonical(given, error);
  if (error) Refuse("cannot update " + shown + ": " + SystemText(error));
  return destination;
}

// What update reads of the project before the wizard: the record's answers, its text, its base
// folder as it stands and the base of the generated files (checked against the templates).
struct RecordedProject {
  RecordedAnswers answers;
  std::string text;
  std::map<std::string, std::string> baseFolder;
  std::map<std::string, std::string> base;
};

// The record's header: its answers are read once its version was looked at (ReadRecordedAnswers).
RecordedProject ReadRecordedProject(const fs::path& destination) {
  const fs::path path = destination / ProjectRecord::kAnswers;
  const std::string shown = MessagePath(ShownPath(path));
  ErrorOr<std::string> read = ReadWholeFile(path);
  if (!read && read.Error().systemError == std::errc::no_such_file_or_directory) {
    Refuse("cannot update " + MessagePath(ShownPath(destination)) + ": it has no record " + shown +
           " (it was not made by tidewell new, or with --no-record)");
  }
  if (!read) Refuse("the record " + shown + " cannot be read: " + read.Error().SystemReason());
  std::string text = std::move(read.Value());
  std::optional<RecordedAnswers> answers;
  try {
    answers.emplace(RecordedAnswers::ReadHeader(shown, text));
  } catch (const HostError& error) {
    Refuse("the record cannot be read: " + std::string(error.what()));
  }
  if (const ErrorOr<void> checked = CheckProjectName(answers->Name()); !checked) {
    Refuse(shown + ": the recorded name cannot be used: " + checked.Error().message);
  }
  return {std::move(*answers), std::move(text), {}, {}};
}

// The record's answers and base; with `force`, answers whose key this version does not know
// (a newer one's) are dropped, with a note.
void ReadRecordedAnswers(RecordedProject& recorded, const fs::path& destination, bool force, RunReport& report) {
  const std::string shown = MessagePath(ShownPath(destination / ProjectRecord::kAnswers));
  std::vector<std::string> unknown;
  try {
    recorded.answers.ReadAnswers(shown, recorded.text, force ? &unknown : nullptr);
  } catch (const HostError& error) {
    Refuse("the record cannot be read: " + std::string(error.what()));
  }
  for (const std::string& dropped : unknown) {
    report.Note("dropped the recorded answer " + dropped + ": this version does not know it (--force)");
  }
  recorded.baseFolder = ProjectRecord::ReadFolder(destination, ProjectRecord::kBase);
  recorded.base = ProjectRecord::GeneratedBase(recorded.baseFolder);
}

// What the steps are taken from: answers, or nothing at all, take the recorded answers as
// answers; a script or the pages act on the steps as the recorded answers left them (`preset`).
// The notes on recorded answers that no longer fit wait until the wizard has run.
struct UpdateInput {
  WizardSession::Input input;
  bool preset = false;
  Answers answers;
  std::vector<std::string> notes;
};

UpdateInput ReadUpdateInput(const CommandOptions& o, const std::vector<std::string>& answerArguments,
                            const RecordedAnswers& recorded) {
  UpdateInput update;
  update.input = WizardSession::Input::Read(o, "update", answerArguments);
  update.preset = update.input.script || update.input.interactive || update.input.web;
  if (!update.preset) {
    update.answers = recorded.Under(update.input.answers, update.notes);
    update.answers.CheckFitsMail();
  }
  return update;
}

// Refuses an update of a project whose files still hold the conflict markers of an earlier one:
// merging them again would nest them.
void RefuseUnresolved(const fs::path& destination, const std::set<std::string>& paths) {
  std::vector<std::string> unresolved;
  for (const std::string& path : paths) {
    const ErrorOr<std::string> yours = ReadWholeFile(destination / path);
    if (yours && Merger::HasConflictMarkers(yours.Value())) unresolved.push_back(MessagePath(ShownPath(destination / path)));
  }
  if (unresolved.empty()) return;
  Refuse("cannot update " + MessagePath(ShownPath(destination)) + ": " + JoinedList(unresolved) +
         (unresolved.size() == 1 ? " still holds" : " still hold") +
         " conflict markers of an earlier update (resolve them, or give --force)");
}

// What a failure of git during the project's checks says.
std::string GitCheckFailed(const fs::path& destination, const Failure& failure) {
  return "cannot check the git work tree of " + MessagePath(ShownPath(destination)) + ": " + failure.message;
}

// Refuses an update that could overwrite work git holds but not as it is now: tracked files of
// the project or the record that are modified or staged. A project git does not track is updated.
void CheckWorkTree(const GitWorkTree& git, const fs::path& destination, const std::set<std::string>& files) {
  std::vector<std::string> paths{ProjectRecord::kFolder};
  paths.insert(paths.end(), files.begin(), files.end());
  const ErrorOr<std::vector<std::string>> changed = git.ChangedTracked(paths);
  if (!changed) Refuse(GitCheckFailed(destination, changed.Error()) + " (--force updates without the check)");
  if (changed.Value().empty()) return;
  Refuse("cannot update " + MessagePath(ShownPath(destination)) + ": git reports uncommitted changes to " +
         JoinedList(changed.Value()) + " (commit or stash them, or give --force)");
}

// The files of `files` that git's sparse checkout leaves out of the work tree.
ErrorOr<std::set<std::string>> LeftOutFiles(const GitWorkTree& git, const std::set<std::string>& files) {
  std::set<std::string> leftOut;
  if (files.empty()) return leftOut;  // no paths would ask git for every file
  const std::vector<std::string> paths(files.begin(), files.end());
  for (const GitWorkTree::TrackedFile& file : TRY(git.Tracked(paths))) {
    if (file.leftOut) leftOut.insert(file.path);
  }
  return leftOut;
}

// The git work tree the project is in, and the files its sparse checkout leaves out.
struct ProjectInGit {
  std::optional<GitWorkTree> workTree;
  std::set<std::string> leftOut;
};

// The project's checks before the wizard (unless --force) on the generated files `files`: no
// conflict markers left, and git holding nothing that the update would overwrite. With --force,
// where git cannot be used, the update goes on without it, with a warning.
ProjectInGit CheckProject(const CommandOptions& o, const fs::path& destination, const std::set<std::string>& files,
                          RunReport& report) {
  if (!o.force) RefuseUnresolved(destination, files);
  const auto withoutGit = [&](const Failure& failure) {
    if (!o.force) Refuse(GitCheckFailed(destination, failure) + " (--force updates without git)");
    report.Warn(GitCheckFailed(destination, failure) + "; updating without git, as --force asks");
    return ProjectInGit();
  };
  ErrorOr<std::optional<GitWorkTree>> git = GitWorkTree::Of(destination);
  if (!git) return withoutGit(git.Error());
  if (!git.Value()) return {};
  if (!o.force) CheckWorkTree(*git.Value(), destination, files);
  ErrorOr<std::set<std::string>> leftOut = LeftOutFiles(*git.Value(), files);
  if (!leftOut) return withoutGit(leftOut.Error());
  return {std::move(git.Value()), std::move(leftOut.Value())};
}

// The dotted numbers of a version, for comparing.
std::vector<unsigned long> VersionNumbers(const std::string& version) {
  std::vector<unsigned long> numbers;
  // "1.10.2" gives {1, 10, 2}: the parts end at 1, 4 and the end of the text, 6, and the loop
  // stops when `at` is 7. Numbers compare part by part, so 1.10 is newer than 1.9, which a
  // comparison of the strings would get wrong. A part without leading digits counts as 0, and
  // "1.2" is older than "1.2.0" because its list is shorter.
  for (std::size_t at = 0; at <= version.size();) {
    const std::size_t end = std::min(version.find('.', at), version.size());
    numbers.push_back(std::strtoul(version.substr(at, end - at).c_str(), nullptr, 10));
    at = end + 1;
  }
  return numbers;
}

// A record written by a newer tidewell may hold what this one cannot make; an older one is noted.
void CheckRecordVersion(const RecordedAnswers& record, const std::string& running, bool force, RunReport& report) {
  const auto recorded = VersionNumbers(record.Version()), ours = VersionNumbers(running);
  // With --force a newer record passes without a note, as the test below is for older ones.
  if (recorded > ours && !force) {
    Refuse("the record was written by tidewell " + record.Version() + ", newer than this one (" + running +
           "); update with that version, or give --force");
  }
  if (recorded < ours) {
    report.Note("the record was written by tidewell " + record.Version() + "; this is " + running);
  }
}

// The confirm stage, which plans the merge: the wizard on the steps the record presets, whose
// confirmation describes the merge of the answers as they stand; the last merge it described
// is the one for the run's final answers, which the run carries out. False when cancelled.
bool ConfirmUpdate(const fs::path& destination, const RecordedProject& recorded, const std::set<std::string>& leftOut,
                   UpdateInput& update, WizardSession& session, std::optional<MergePlan>& merge, RunReport& report,
                   std::ostream& err) {
  session.SetUpdating(recorded.answers.All(), [&](const GeneratedProject& project) {
    merge.emplace(destination, project, recorded.base, leftOut);
    return merge->Description();
  });
  if (update.preset) session.PresetSteps(recorded.answers.All(), update.notes);
  return ConfirmStage(session, update.input, update.answers, destination, update.notes, report, err);
}

// The plan stage, for the confirmed merge: what the run says of the files, the change with the
// new record, standard output (a dry run's diff, else the confirmation and the files), and what
// the JSON object says.
ProjectPlan PlanUpdate(const CommandOptions& o, const MergePlan& merge, const fs::path& destination,
                       const RecordedProject& recorded, const std::string& answersText, bool interactive,
                       const WizardSession& session, RunReport& report) {
  const auto listed = [&](const std::string& path) { return session.TemplatesList(path); };
  for (const Message& finding : merge.Findings(o.dryRun, answersText != recorded.text, listed)) report.Say(finding);
  const auto shown = [&](const std::string& path) { return ShownPath(destination / path).string(); };
  ProjectPlan plan;
  plan.destination = destination;
  plan.change = merge.Change(session.Project(), answersText, recorded.text, recorded.base, recorded.baseFolder);
  plan.change.expected.emplace(ProjectRecord::kAnswers, recorded.text);
  plan.result = merge.Result();
  std::vector<std::string> shownFiles;
  for (const GeneratedFile& file : plan.change.files) {
    if (!ProjectRecord::Holds(file.path)) shownFiles.push_back(shown(file.path));
  }
  std::vector<ReportedFile> reported;
  for (const MergePlan::File& file : merge.Files()) {
    reported.push_back({shown(file.path), MergePlan::OutcomeName(file.outcome)});
  }
  report.SetProject(ShownPath(destination).string(), std::move(reported));
  report.SetRecord(shown(ProjectRecord::kFolder));
  report.SetDictionary(session.Dictionary());
  const std::string diff = merge.Diff();
  report.SetUpdate(diff);
  // A person who confirmed in the pages has seen the confirmation: standard output does not
  // repeat it.
  plan.output = o.dryRun       ? diff
                : interactive ? std::string()
                              : TextReport::Listing(session.Confirmation(), shownFiles);
  if (const std::vector<std::string> conflicts = merge.Conflicts(); !conflicts.empty()) {
    std::vector<std::string> unresolved;
    for (const std::string& path : conflicts) unresolved.push_back(shown(path));
    plan.verifyBlocked =
        "--verify: not run, since the conflicts in " + JoinedList(unresolved) + " need resolving first";
  }
  return plan;
}

// The writing stage of a real update, under the lock the run holds; with `gitIndexAfter` the
// writer's journal says that the conflicts go into git's index after the moves.
void WriteUpdate(ProjectWriter& writer, const ProjectPlan& plan, bool gitIndexAfter, RunReport& report) {
  writer.LockHeldByCaller();
  if (gitIndexAfter) writer.GitIndexAfter();
  for (const std::string& warning : writer.CheckDestination()) report.Warn(warning);
  WriteStage(writer, plan, report);
}

// Enters the conflicted files git tracks as unmerged in its index, as git merge leaves them.
// Whether git's index now sees any.
bool MarkConflictsInIndex(const GitWorkTree& git, const MergePlan& merge, RunReport& report) {
  std::vector<std::string> conflicted;
  for (const MergePlan::File& file : merge.Files()) {
    if (file.outcome == MergePlan::Outcome::Conflicts) conflicted.push_back(file.path);
  }
  if (conflicted.empty()) return false;  // no paths would ask git for every file
  const ErrorOr<bool> marked = [&]() -> ErrorOr<bool> {
    std::vector<GitWorkTree::Unmerged> unmerged;
    for (const GitWorkTree::TrackedFile& tracked : TRY(git.Tracked(conflicted))) {
      for (const MergePlan::File& file : merge.Files()) {
        if (file.path == tracked.path) unmerged.push_back({file.path, file.base, *file.before, file.theirs});
      }
    }
    if (unmerged.empty()) return false;
    TRY(git.MarkUnmerged(unmerged));
    return true;
  }();
  if (!marked) report.Warn("the conflicts were not entered in git's index: " + marked.Error().message);
  return marked && marked.Value();
}

// After the writing stage: the conflicts written go into git's index, and each file with
// conflict markers is named. Whether git's index sees conflicts.
bool ReportConflicts(const std::optional<GitWorkTree>& git, const MergePlan& merge, bool dryRun, RunReport& report) {
  const bool entered = git && !dryRun && MarkConflictsInIndex(*git, merge, report);
  for (const std::string& warning : merge.ConflictWarnings(dryRun)) report.Warn(warning);
  return entered;
}

// The report stage's texts: the counts of the files, how to resolve the conflicts written, and
// exit status 6 for conflicts.
Conclusion ConcludeUpdate(const MergePlan& merge, const std::string& name, const fs::path& destination, bool dryRun,
                          bool inGitIndex) {
  const std::string counts = merge.Counts();
  const std::string project = "project " + name + " in " + MessagePath(ShownPath(destination));
  Conclusion conclusion;
  conclusion.dryRunNote = "dry run; nothing was written" + (counts.empty() ? "" : " (files " + counts + ")");
  conclusion.summary =
      counts.empty() ? "The " + project + " already matches these answers; its record was rewritten.\n"
                     : "Updated the " + project + ": files " + counts + ". The versions replaced are in " +
                           MessagePath(ShownPath(destination / ProjectRecord::kPrevious)) + ".\n";
  conclusion.pageSummary = conclusion.summary;
  if (const std::optional<std::string> resolving = merge.ResolvingNote(inGitIndex); resolving && !dryRun) {
    conclusion.notes.push_back(*resolving);
  }
  conclusion.status = merge.Conflicts().empty() ? ExitStatus::Done : ExitStatus::Conflicts;
  return conclusion;
}

// "update --undo": the files and the record back as they were before the last update.
ExitStatus Undo(const CommandOptions& o, const fs::path& destination, const std::vector<std::string>& answers,
                RunReport& report) {
  if (!answers.empty() || !o.scriptPath.empty() || !o.answersPath.empty()) {
    throw HostError(ExitStatus::UsageError, "--undo takes no answers and no script: it puts back the last update");
  }
  std::vector<UpdateUndo::Undone> changed;
  std::vector<std::string> discarded, folders;
  const GeneratedProject change = UpdateUndo::Change(destination, o.force, changed, discarded, folders);
  std::vector<ReportedFile> reported;
  std::string listing, diff;  // the files alone: an undo has no confirmation
  for (const UpdateUndo::Undone& file : changed) {
    const std::string shown = ShownPath(destination / file.path).string();
    reported.push_back({shown, file.removed ? "removed" : "restored"});
    listing += EscapedPath(shown) + "\n";
    const auto now = change.expected.find(file.path);
    const auto old = std::find_if(change.files.begin(), change.files.end(),
                                  [&](const GeneratedFile& put) { return put.path == file.path; });
    diff += Merger::Diff(file.path, now == change.expected.end() ? std::nullopt : std::optional(now->second),
                         file.removed || old == change.files.end() ? std::nullopt : std::optional(old->bytes));
  }
  report.SetProject(ShownPath(destination).string(), std::move(reported));
  report.SetRecord(ShownPath(destination / ProjectRecord::kFolder).string());
  report.SetUpdate(diff);
  if (o.dryRun) {
    report.PrintText(listing);
  } else {
    ProjectWriter writer(destination, true);
    writer.LockHeldByCaller();
    for (const std::string& warning : writer.CheckDestination()) report.Warn(warning);
    writer.Write(change, [&] { report.BeforeMove(listing); });
    report.Moved();
    // Once the journal is gone: the next run's recovery may need every folder it names.
    writer.Finish();
    UpdateUndo::RemoveEmptyFolders(destination, folders);
  }
  if (!discarded.empty()) {
    std::vector<std::string> shownDiscarded;
    for (const std::string& path : discarded) shownDiscarded.push_back(EscapedPath(path));
    report.Note(std::string(o.dryRun ? "would keep" : "kept") + " what --force discards of " +
                JoinedList(shownDiscarded) + " in " +
                MessagePath(ShownPath(destination / ProjectRecord::kDiscarded)));
  }
  const std::string putBack = "the project in " + MessagePath(ShownPath(destination)) +
                              " was put back as it was before its last update";
  if (!o.dryRun) StopIfSignalled(putBack, {});
  // git is not needed here: where it cannot say, the note stands as well.
  if (const ErrorOr<std::optional<GitWorkTree>> git = GitWorkTree::Of(destination); !git || git.Value()) {
    report.Note("git's index is yours to mend: the undo changed the files and the record, not what git holds");
  }
  if (!o.dryRun) StopIfSignalled(putBack, {});
  if (o.dryRun) {
    std::size_t removed = 0;
    for (const UpdateUndo::Undone& file : changed) removed += file.removed ? 1 : 0;
    report.Note("dry run; nothing was written (the undo would put back " + std::to_string(changed.size() - removed) +
                " and remove " + std::to_string(removed) + (changed.size() == 1 ? " file)" : " files)"));
  } else {
    report.PrintSummary("Put back the project in " + MessagePath(ShownPath(destination)) +
                        " as it was before its last update.\n");
  }
  report.PrintJson(ExitStatus::Done);
  return ExitStatus::Done;
}

ExitStatus RunUpdate(const CommandOptions& o, RunReport& report, std::ostream& err) {
  report.SetDryRun(o.dryRun);
  const Operands operands = SplitOperands(o.operands);
  const fs::path destination = ProjectFolder(operands.folder);
  // Nothing of the project is read before the lock is held, and it is held to the end of the run.
  const FolderLock lock(destination, [&](const std::string& waiting) { report.Note(waiting); });
  for (const std::string& note : RecoverInterruptedRuns(destination, o.dryRun)) report.Note(note);
  if (o.undo) return Undo(o, destination, operands.answers, report);
  RecordedProject recorded = ReadRecordedProject(destination);
  WizardSession session(o.modulePath, recorded.answers.Name());
  const std::string running = LoadedModuleVersion().value_or("?");
  CheckRecordVersion(recorded.answers, running, o.force, report);
  ReadRecordedAnswers(recorded, destination, o.force, report);
  UpdateInput update = ReadUpdateInput(o, operands.answers, recorded.answers);
  // The base is checked against a run on the recorded answers alone, before the update's own.
  const RecordedBase::Generated generated = RecordedBase::Generate(session, recorded.answers, running);
  const ProjectInGit git = CheckProject(o, destination, RecordedBase::Paths(recorded.base, generated), report);
  const std::string shownBase = MessagePath(ShownPath(destination / ProjectRecord::kBase));
  if (generated.project) {
    RecordedBase::Checked checked = RecordedBase::Check(recorded.base, *generated.project, git.leftOut, shownBase);
    recorded.base = std::move(checked.files);
    if (checked.note) report.Note(*checked.note);
  }

  std::optional<MergePlan> merge;
  if (!ConfirmUpdate(destination, recorded, git.leftOut, update, session, merge, report, err)) {
    return ExitStatus::Cancelled;
  }
  if (!generated.project) {
    const auto unbased = RecordedBase::UnbasedNote(*merge, recorded.base, shownBase, generated.whyNot);
    if (unbased) report.Note(*unbased);
  }
  const std::string answersText = RecordedAnswers::Text(running, recorded.answers.Name(), session.GivenAnswerLines());
  const ProjectPlan plan =
      PlanUpdate(o, *merge, destination, recorded, answersText, update.input.interactive, session, report);

  const bool gitIndexAfter = git.workTree && !merge->Conflicts().empty();
  std::optional<ProjectWriter> writer;
  const std::string written = "the update of " + MessagePath(ShownPath(destination)) + " was written (its files and record)";
  if (o.dryRun) {
    PrintDryRun(plan, report);
  } else {
    writer.emplace(plan.destination, true, ProjectWriter::Purpose::Update);
    WriteUpdate(*writer, plan, gitIndexAfter, report);
    std::vector<std::string> notDone = VerifyStep(plan, o);
    if (gitIndexAfter) notDone.insert(notDone.begin(), "entering its conflicts in git's index");
    StopIfSignalled(written, notDone);
  }
  const bool inGitIndex = ReportConflicts(git.workTree, *merge, o.dryRun, report);
  if (writer) {
    writer->Finish();
    StopIfSignalled(written, VerifyStep(plan, o));
  }
  const std::optional<JavaVerifier::Result> verified = VerifyStage(plan, o, report);
  return ReportStage(ConcludeUpdate(*merge, recorded.answers.Name(), destination, o.dryRun, inGitIndex), plan,
                     verified, o.dryRun, report, session);
}

}  // namespace

ExitStatus RunUpdateCommand(const CommandOptions& o, std::ostream& out, std::ostream& err) {
  RunReport report(o, out, err);
  report.SetUpdate("");  // every update's object has its diff, a failed one's empty
  return report.Reporting([&] { return RunUpdate(o, report, err); });
}
