// The whole of one "tidewell update" run.
#include "host/app/UpdateCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include "host/answers/RecordedAnswers.h"
#include "host/app/DestinationText.h"
#include "host/app/ProjectName.h"
#include "host/app/RunReport.h"
#include "host/app/VerifyReport.h"
#include "host/app/WizardSession.h"
#include "host/base/HostError.h"
#include "host/base/ShownPath.h"
#include "host/base/WholeFile.h"
#include "host/frame/LoadedModule.h"
#include "host/writing/FolderLock.h"
#include "host/writing/GitWorkTree.h"
#include "host/writing/JavaVerifier.h"
#include "host/writing/MergePlan.h"
#include "host/writing/Merger.h"
#include "host/writing/ProjectRecord.h"
#include "host/writing/ProjectWriter.h"
#include "host/writing/UpdateUndo.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw HostError(ExitStatus::InputRefused, message); }

// What the update does to each file, as the confirmation lists it: "README.TXT: stays deleted".
std::string DescribeFiles(const MergePlan& plan) {
  std::string text = "What happens to the files:\n";
  for (const MergePlan::File& file : plan.Files()) {
    std::string outcome = MergePlan::OutcomeName(file.outcome);
    std::replace(outcome.begin(), outcome.end(), '-', ' ');
    text += " " + file.path + ": " + outcome + "\n";
  }
  return text;
}

RecordedAnswers ReadRecord(const fs::path& destination, std::optional<std::string>& text) {
  const fs::path path = destination / ProjectRecord::kAnswers;
  const std::string shown = ShownPath(path).string();
  ErrorOr<std::string> read = ReadWholeFile(path);
  if (!read && read.Error().systemError == std::errc::no_such_file_or_directory) {
    Refuse("cannot update " + ShownPath(destination).string() + ": it has no record " + shown +
           " (it was not made by tidewell new, or with --no-record)");
  }
  if (!read) Refuse("the record " + shown + " cannot be read: " + read.Error().SystemReason());
  text = std::move(read.Value());
  std::optional<RecordedAnswers> record;
  try {
    record.emplace(RecordedAnswers::Read(shown, *text));
  } catch (const HostError& error) {
    Refuse("the record cannot be read: " + std::string(error.what()));
  }
  if (const ErrorOr<void> checked = CheckProjectName(record->Name()); !checked) {
    Refuse(shown + ": the recorded name cannot be used: " + checked.Error().message);
  }
  return std::move(*record);
}

// Refuses an update that could overwrite work git holds but not as it is now: tracked files of
// the project or the record that are modified or staged. A project git does not track is updated.
void CheckWorkTree(const std::optional<GitWorkTree>& git, const fs::path& destination,
                   const std::map<std::string, std::string>& base) {
  if (!git) return;
  std::vector<std::string> paths{ProjectRecord::kFolder};
  for (const auto& [path, bytes] : base) paths.push_back(path);
  const std::vector<std::string> changed = git->ChangedTracked(paths).ValueOrThrow();
  if (changed.empty()) return;
  Refuse("cannot update " + ShownPath(destination).string() + ": git reports uncommitted changes to " +
         JoinedList(changed) + " (commit or stash them, or give --force)");
}

// Refuses an update of a project whose files still hold the conflict markers of an earlier one:
// merging them again would nest them.
void RefuseUnresolved(const fs::path& destination, const std::map<std::string, std::string>& base) {
  std::vector<std::string> unresolved;
  for (const auto& [path, bytes] : base) {
    const ErrorOr<std::string> yours = ReadWholeFile(destination / path);
    if (yours && Merger::HasConflictMarkers(yours.Value())) unresolved.push_back(ShownPath(destination / path).string());
  }
  if (unresolved.empty()) return;
  Refuse("cannot update " + ShownPath(destination).string() + ": " + JoinedList(unresolved) +
         " still hold conflict markers of an earlier update (resolve them, or give --force)");
}

// The dotted numbers of a version, for comparing.
std::vector<unsigned long> VersionNumbers(const std::string& version) {
  std::vector<unsigned long> numbers;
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
  if (recorded > ours && !force) {
    Refuse("the record was written by tidewell " + record.Version() + ", newer than this one (" + running +
           "); update with that version, or give --force");
  }
  if (recorded < ours) {
    report.Note("the record was written by tidewell " + record.Version() + "; this is " + running);
  }
}

// Enters the conflicted files git tracks as unmerged in its index, as git merge leaves them.
void MarkConflictsInIndex(const GitWorkTree& git, const MergePlan& plan, RunReport& report) {
  std::vector<std::string> conflicted;
  for (const MergePlan::File& file : plan.Files()) {
    if (file.outcome == MergePlan::Outcome::Conflicts) conflicted.push_back(file.path);
  }
  const ErrorOr<void> marked = [&]() -> ErrorOr<void> {
    const std::vector<std::string> tracked = TRY(git.Tracked(conflicted));
    std::vector<GitWorkTree::Unmerged> unmerged;
    for (const MergePlan::File& file : plan.Files()) {
      if (std::find(tracked.begin(), tracked.end(), file.path) == tracked.end()) continue;
      unmerged.push_back({file.path, file.base, *file.before, file.theirs});
    }
    if (!unmerged.empty()) TRY(git.MarkUnmerged(unmerged));
    return {};
  }();
  if (!marked) report.Warn("the conflicts were not entered in git's index: " + marked.Error().message);
}

// "update --undo": the files and the record back as they were before the last update.
ExitStatus Undo(const CommandOptions& o, const fs::path& destination, const std::vector<std::string>& answers,
                RunReport& report, std::ostream& err) {
  if (!answers.empty() || !o.scriptPath.empty() || !o.answersPath.empty()) {
    throw HostError(ExitStatus::UsageError, "--undo takes no answers and no script: it puts back the last update");
  }
  std::vector<std::string> changed;
  const GeneratedProject change = UpdateUndo::Change(destination, o.force, changed);
  std::vector<std::string> shownFiles;
  for (const std::string& path : changed) shownFiles.push_back(ShownPath(destination / path).string());
  report.SetProject(ShownPath(destination).string(), shownFiles, {});
  report.SetRecord(ShownPath(destination / ProjectRecord::kFolder).string());
  if (!o.dryRun) {
    ProjectWriter writer(destination, true);
    writer.LockHeldByCaller();
    for (const std::string& warning : writer.CheckDestination()) report.Warn(warning);
    std::string listing;  // the files alone: an undo has no confirmation
    for (const std::string& file : shownFiles) listing += file + "\n";
    writer.Write(change, [&] { report.PrintText(listing); });
  }
  if (GitWorkTree::Of(destination).ValueOrThrow()) {
    report.Note("git's index is yours to mend: the undo changed the files and the record, not what git holds");
  }
  if (report.Mode() == OutputMode::Text && !o.dryRun) {
    err << "Put back the project in " << ShownPath(destination).string() << " as it was before its last update.\n";
  }
  report.PrintJson(ExitStatus::Done);
  return ExitStatus::Done;
}

// What stopped generating a file: the answers changed and the templates still list it, the
// templates no longer list it and the answers stayed, or both changed.
std::string NoLongerGenerating(bool answersChanged, bool listed) {
  if (!answersChanged) return "the templates";
  return listed ? "the new answers" : "the new answers and the templates";
}

void Count(std::string& summary, std::size_t count, const char* what) {
  if (count == 0) return;
  summary += (summary.empty() ? "" : ", ") + std::to_string(count) + " " + what;
}

ExitStatus RunUpdate(const CommandOptions& o, RunReport& report, std::ostream& err) {
  report.SetDryRun(o.dryRun);
  std::string folder;
  std::vector<std::string> answerArguments;
  for (const std::string& operand : o.operands) {
    if (folder.empty() && operand.find('=') == std::string::npos) {
      folder = operand;
    } else {
      answerArguments.push_back(operand);
    }
  }
  std::error_code error;
  const fs::path given = folder.empty() ? fs::path(".") : fs::path(folder);
  if (!fs::is_directory(given, error)) Refuse("cannot update " + given.string() + ": it is not a folder");
  const fs::path destination = fs::canonical(given, error);
  if (error) Refuse("cannot update " + given.string() + ": " + error.message());

  // Nothing of the project is read before the lock is held, and it is held to the end of the run.
  const FolderLock lock(destination, [&](const std::string& waiting) { report.Note(waiting); });
  if (o.undo) return Undo(o, destination, answerArguments, report, err);
  std::optional<std::string> recordText;
  const RecordedAnswers record = ReadRecord(destination, recordText);
  const std::map<std::string, std::string> base = ProjectRecord::ReadBase(destination);
  const WizardSession::Input input = WizardSession::Input::Read(o, answerArguments);
  // Answers, or nothing at all, take the recorded answers as answers; a script or the pages
  // act on the steps as the recorded answers left them.
  const bool presetSteps = input.script || input.interactive || input.web;
  std::ostringstream notes;
  Answers answers;
  if (!presetSteps) {
    answers = record.Under(input.answers, notes);
    answers.CheckFitsMail();
  }

  if (!o.force) RefuseUnresolved(destination, base);
  const std::optional<GitWorkTree> git = GitWorkTree::Of(destination).ValueOrThrow();
  if (!o.force) CheckWorkTree(git, destination, base);

  WizardSession session(o.modulePath, record.Name());
  // The last plan the confirmation described is the one for the run's final answers: the run
  // carries it out.
  std::optional<MergePlan> described;
  session.SetUpdating(record.All(), [&](const GeneratedProject& project) {
    described.emplace(destination, project, base);
    return DescribeFiles(*described);
  });
  const std::string running = LoadedModuleVersion().value_or("?");
  CheckRecordVersion(record, running, o.force, report);
  // For the pages or the script the steps open as the record left them. The notes wait until
  // the pages have given the terminal back.
  if (presetSteps) session.PresetSteps(record.All(), notes);
  const bool finished =
      session.Run(input, answers, destination, err, [&](const std::string& warning) { report.Warn(warning); });
  report.NoteLines(notes.str());
  if (!finished) {
    report.PrintFailure(ExitStatus::Cancelled, WizardSession::kCancelled);
    return ExitStatus::Cancelled;
  }
  for (const std::string& warning : session.Warnings()) report.Warn(warning);

  const MergePlan& plan = *described;
  const std::string answersText = RecordedAnswers::Text(running, record.Name(), session.GivenAnswerLines());
  const std::vector<std::string> conflicts = plan.Conflicts();
  const auto shown = [&](const std::string& path) { return ShownPath(destination / path).string(); };
  std::size_t replaced = 0, merged = 0, added = 0, removed = 0;
  for (const MergePlan::File& file : plan.Files()) {
    switch (file.outcome) {
      case MergePlan::Outcome::Replaced: ++replaced; break;
      case MergePlan::Outcome::Merged: ++merged; break;
      case MergePlan::Outcome::Added: ++added; break;
      case MergePlan::Outcome::Removed: ++removed; break;
      case MergePlan::Outcome::StaysDeleted:
        report.Note(shown(file.path) + " stays deleted (you removed it); the new answers' version is in " +
                    shown(std::string(ProjectRecord::kBase) + "/" + file.path));
        break;
      case MergePlan::Outcome::NotText:
        report.Warn(shown(file.path) + " is not text, so it " + (o.dryRun ? "would not be" : "was not") +
                    " merged: yours is kept, and the new version " + (o.dryRun ? "would be" : "is") + " in " +
                    shown(std::string(ProjectRecord::kNew) + "/" + file.path));
        break;
      case MergePlan::Outcome::KeptChanged:
        report.Note("kept " + shown(file.path) + ": " +
                    NoLongerGenerating(answersText != *recordText, session.TemplatesList(file.path)) +
                    " no longer generate it, but you changed it");
        break;
      default: break;
    }
  }

  GeneratedProject change = plan.Change(session.Project(), answersText, *recordText, base);
  change.expected.emplace(ProjectRecord::kAnswers, *recordText);
  std::vector<std::string> shownFiles;
  for (const GeneratedFile& file : change.files) {
    if (!ProjectRecord::Holds(file.path)) shownFiles.push_back(shown(file.path));
  }
  report.SetProject(ShownPath(destination).string(), {}, {});
  std::vector<ReportedFile> reported;
  for (const MergePlan::File& file : plan.Files()) {
    reported.push_back({shown(file.path), MergePlan::OutcomeName(file.outcome)});
  }
  report.SetFiles(std::move(reported));
  report.SetRecord(shown(ProjectRecord::kFolder));
  report.SetDictionary(session.Dictionary());
  const std::string diff = o.dryRun ? plan.Diff() : std::string();
  report.SetUpdate(diff);
  if (o.dryRun) {
    report.PrintText(diff);
  } else {
    // A person who confirmed in the pages has seen the confirmation: standard output does not
    // repeat it.
    const std::string listing =
        input.interactive ? std::string() : RunReport::Listing(session.Confirmation(), shownFiles);
    ProjectWriter writer(destination, true, ProjectWriter::Purpose::Update);
    writer.LockHeldByCaller();
    for (const std::string& warning : writer.CheckDestination()) report.Warn(warning);
    report.WriteProject(writer, change, listing);
  }

  if (git && !o.dryRun && !conflicts.empty()) MarkConflictsInIndex(*git, plan, report);
  for (const MergePlan::File& file : plan.Files()) {
    if (file.outcome != MergePlan::Outcome::Conflicts) continue;
    const std::string& path = file.path;
    report.Warn(shown(path) + (o.dryRun ? ": would have" : ": has") +
                " conflicts: you and the new answers changed the same lines (marked <<<<<<< yours and >>>>>>> tidewell)");
  }
  // The project as it stands after the update is checked, not only the files it wrote.
  std::optional<JavaVerifier::Result> verified;
  if (o.verify && !conflicts.empty()) {
    std::vector<std::string> unresolved;
    for (const std::string& path : conflicts) unresolved.push_back(shown(path));
    report.Note("--verify: not run, since the conflicts in " + JoinedList(unresolved) + " need resolving first");
  } else if (o.verify) {
    GeneratedProject result;
    std::vector<fs::path> files;
    for (const MergePlan::File& file : plan.Files()) {
      if (!file.after) continue;
      result.files.push_back({file.path, *file.after, false});
      files.push_back(destination / file.path);
    }
    verified = (o.dryRun ? JavaVerifier::Verify(result) : JavaVerifier::Verify(files)).ValueOrThrow();
  }
  std::string counts;
  Count(counts, replaced, "replaced");
  Count(counts, merged, "merged with your edits");
  Count(counts, conflicts.size(), "with conflicts");
  Count(counts, added, "added");
  Count(counts, removed, "removed");
  const std::string project = "project " + record.Name() + " in " + EscapedPath(ShownPath(destination).string());
  if (o.dryRun) {
    const std::string note = "dry run; nothing was written" + (counts.empty() ? "" : " (files " + counts + ")");
    report.Note(note);
    session.Conclude(note);
  } else if (!verified || !JavacRejects(*verified)) {
    const std::string summary =
        counts.empty() ? "The " + project + " already matches these answers; its record was rewritten.\n"
                       : "Updated the " + project + ": files " + counts + ". The versions replaced are in " +
                             EscapedPath(shown(ProjectRecord::kPrevious)) + ".\n";
    report.PrintSummary(summary);
    session.Conclude(summary);
  }
  bool marked = false;
  for (const MergePlan::File& file : plan.Files()) marked = marked || file.outcome == MergePlan::Outcome::Conflicts;
  if (marked && !o.dryRun) {
    report.Note(std::string("to resolve a conflict, keep what you want between ") + Merger::kYoursMarker +
                " (yours), " + Merger::kBaseMarker + " (as last generated), " + Merger::kSeparator + " and " +
                Merger::kTheirsMarker + " (new), and remove the marker lines" +
                (git ? "; or run git mergetool, which sees the conflicts in git's index; then commit before the next update"
                     : "") +
                "; your versions are in " + shown(ProjectRecord::kPrevious));
  }
  if (verified) {
    const std::string where = o.dryRun ? "generated" : "written to " + ShownPath(destination).string();
    const ExitStatus status = ReportVerified(*verified, where, report, session);
    if (status != ExitStatus::Done) return status;
  }
  const ExitStatus status = conflicts.empty() ? ExitStatus::Done : ExitStatus::Conflicts;
  report.PrintJson(status);
  return status;
}

}  // namespace

ExitStatus RunUpdateCommand(const CommandOptions& o, std::ostream& out, std::ostream& err) {
  RunReport report(RunReport::ModeOf(o), out, err);
  report.SetUpdate("");  // every update's object has its diff, a failed one's empty
  return report.Reporting([&] { return RunUpdate(o, report, err); });
}
