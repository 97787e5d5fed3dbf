// Checking the record's base, and generating it again from the recorded answers.
#include "host/app/RecordedBase.h"

#include <vector>

#include "host/base/HostError.h"
#include "host/app/DestinationText.h"
#include "host/base/ShownPath.h"

namespace {

// Settles which old copies an update merges from. Generate gives either a project or a reason why
// there is none; Check takes the project and compares its paths, not its contents, with the
// recorded copies; UnbasedNote takes the reason, once the merge is planned. They share no state:
// notes and reasons go back to the caller as text.
constexpr const char* kGeneratedAgain = "it was generated again from the recorded answers";

std::vector<std::string> Shown(const std::vector<std::string>& paths) {
  std::vector<std::string> shown;
  for (const std::string& path : paths) shown.push_back(EscapedPath(path));
  return shown;
}

}  // namespace

RecordedBase::Generated RecordedBase::Generate(WizardSession& session, const RecordedAnswers& record,
                                               const std::string& running) {
  // The versions are compared as plain text, so an older record is turned down as well as a newer
  // one, and "1.2" does not match "1.2.0".
  if (record.Version() != running) {
    return {std::nullopt, "the record was written by tidewell " + record.Version() + ", this is " + running};
  }
  if (!session.TemplatesFromModule()) return {std::nullopt, "the templates are not the module's own (TIDEWELL_TEMPLATES)"};
  try {
    return {session.GenerateFrom(record.All()), {}};
  } catch (const HostError& error) {
    // A HostError becomes a reason instead of ending the run, so the update can go on with the
    // recorded base as it stands; other exceptions pass through.
    return {std::nullopt, "the recorded answers do not generate a project: " + std::string(error.what())};
  }
}

std::set<std::string> RecordedBase::Paths(const std::map<std::string, std::string>& base, const Generated& generated) {
  std::set<std::string> paths;
  for (const auto& [path, bytes] : base) paths.insert(path);
  // Without a generated project the recorded paths alone are returned; a path found in both
  // appears once.
  if (generated.project) {
    for (const GeneratedFile& file : generated.project->files) paths.insert(file.path);
  }
  return paths;
}

RecordedBase::Checked RecordedBase::Check(const std::map<std::string, std::string>& base,
                                          const GeneratedProject& generated, const std::set<std::string>& leftOut,
                                          const std::string& shownBase) {
  std::vector<std::string> missing, garbled, extra;
  std::map<std::string, std::string> mended;
  std::set<std::string> generatedPaths;
  // Counts the generated files that ought to have a copy, so those sparse checkout leaves out are
  // not in it.
  std::size_t checked = 0;
  for (const GeneratedFile& file : generated.files) {
    generatedPaths.insert(file.path);
    if (leftOut.contains(file.path)) continue;
    ++checked;
    // A sound copy is kept as it is: one of a file sparse checkout left out is older than the
    // recorded answers.
    const auto copy = base.find(file.path);
    if (copy == base.end()) {
      missing.push_back(file.path);
    } else if (!MergePlan::IsText(copy->second)) {
      garbled.push_back(file.path);
    }
    mended.emplace(file.path, copy == base.end() || !MergePlan::IsText(copy->second) ? file.bytes : copy->second);
  }
  for (const auto& [path, bytes] : base) {
    if (leftOut.contains(path)) {
      // A left-out file keeps its recorded copy unexamined, text or not; one without a copy is
      // neither reported nor added.
      mended.emplace(path, bytes);
    } else if (!generatedPaths.contains(path)) {
      extra.push_back(path);
    }
  }
  if (missing.empty() && garbled.empty() && extra.empty()) return {base, std::nullopt};
  // With three generated files, one of them left out, checked is 2: two missing copies mean the
  // whole base is gone, one means it is damaged. Garbled needs no test here, since a file is
  // either missing or garbled and all those checked are missing.
  if (missing.size() == checked && extra.empty()) {
    return {std::move(mended), "the record's base " + shownBase + " was missing; " + kGeneratedAgain};
  }
  std::vector<std::string> found;
  if (!missing.empty()) found.push_back("it had no copy of " + JoinedList(Shown(missing)));
  if (!garbled.empty()) found.push_back("its copy of " + JoinedList(Shown(garbled)) + " was not text");
  if (!extra.empty()) found.push_back("it held " + JoinedList(Shown(extra)) + ", which they do not generate");
  std::string why;
  for (const std::string& part : found) why += (why.empty() ? "" : "; ") + part;
  return {std::move(mended), "the record's base " + shownBase + " was damaged (" + why + "); " + kGeneratedAgain};
}

std::optional<std::string> RecordedBase::UnbasedNote(const MergePlan& merge,
                                                     const std::map<std::string, std::string>& base,
                                                     const std::string& shownBase, const std::string& whyNot) {
  std::vector<std::string> unbased;
  for (const MergePlan::File& file : merge.Files()) {
    // Only these outcomes count as merged from a base; files with another outcome are not named,
    // even when they have no copy.
    const bool merged = file.outcome == MergePlan::Outcome::Merged || file.outcome == MergePlan::Outcome::Conflicts ||
                        file.outcome == MergePlan::Outcome::NotText;
    if (merged && !base.contains(file.path)) unbased.push_back(file.path);
  }
  if (unbased.empty()) return std::nullopt;
  const std::string files = JoinedList(Shown(unbased));
  // Both wordings must end in a verb that runs on into "merged from an empty base". One file gives
  // "is missing, so X was" for an empty base, and "has no copy of X, so it was" for one that holds
  // other files.
  const std::string lacking = base.empty() ? " is missing, so " + files + (unbased.size() == 1 ? " was" : " were")
                                           : " has no copy of " + files + ", so " + (unbased.size() == 1 ? "it was" : "they were");
  return "the record's base " + shownBase + lacking +
         " merged from an empty base; the base could not be generated again: " + whyNot;
}
