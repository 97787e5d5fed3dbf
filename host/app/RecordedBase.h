// The base an update merges from: the record's base/ checked against the project the recorded
// answers generate, and generated again from them where it is missing or damaged.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "host/answers/RecordedAnswers.h"
#include "host/app/WizardSession.h"
#include "host/writing/GeneratedProject.h"
#include "host/writing/MergePlan.h"

class RecordedBase {
 public:
  // The project the recorded answers generate, where this run can make the base again: the
  // record was written by this version (`running`) and the templates are the module's own.
  // Otherwise nothing, and why.
  struct Generated {
    std::optional<GeneratedProject> project;
    std::string whyNot;
  };
  static Generated Generate(WizardSession& session, const RecordedAnswers& record, const std::string& running);

  // The paths the update looks at: those of the recorded base and those generated again.
  static std::set<std::string> Paths(const std::map<std::string, std::string>& base, const Generated& generated);

  // The base to merge from: the recorded one where it holds a copy, as text, of each file that
  // the recorded answers generate (`generated`) and nothing else, not counting those sparse
  // checkout leaves out (`leftOut`); else the copies that are missing or not text generated
  // again, and those of files not generated dropped, with a note that says what was wrong.
  struct Checked {
    std::map<std::string, std::string> files;
    std::optional<std::string> note;
  };
  static Checked Check(const std::map<std::string, std::string>& base, const GeneratedProject& generated,
                       const std::set<std::string>& leftOut, const std::string& shownBase);

  // Where the base could not be made again: a note naming the files the merge took as new,
  // having no copy in `base` though they are on disk, and `whyNot`; nothing when there are none.
  static std::optional<std::string> UnbasedNote(const MergePlan& merge, const std::map<std::string, std::string>& base,
                                                const std::string& shownBase, const std::string& whyNot);
};
