// The record a generated project keeps of itself, a hidden folder .tidewell/: the run's answers,
// base/ with the files exactly as generated (the base of an update's merge), previous/ with
// the versions an update replaced, new/ with the new versions of files it could not merge, and a
// .gitignore that keeps those two out of version control.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "host/writing/GeneratedProject.h"

class ProjectRecord {
 public:
  static constexpr const char* kFolder = ".tidewell";
  static constexpr const char* kAnswers = ".tidewell/answers";
  static constexpr const char* kBase = ".tidewell/base";
  static constexpr const char* kPrevious = ".tidewell/previous";
  static constexpr const char* kNew = ".tidewell/new";
  // What `update --undo --force` threw away of the files changed since the update.
  static constexpr const char* kDiscarded = ".tidewell/discarded";
  // Keeps the versions an update replaced or could not merge, those an undo discarded, and the
  // undo list, out of version control.
  static constexpr const char* kIgnore = ".tidewell/.gitignore";
  static constexpr const char* kIgnored = "/previous/\n/new/\n/discarded/\n/undo\n";

  // Whether a project-relative path lies in the record.
  static bool Holds(const std::string& path);
  // Adds to `change` the record of the project `generated` with the answers file `answersText`:
  // the answers, the .gitignore and a base copy of each file; of the base folder as it stands
  // (`baseFolder`, as ReadFolder reads it), copies that already hold their file are left alone
  // and those the new record does not hold are removed.
  static void Add(GeneratedProject& change, const GeneratedProject& generated, const std::string& answersText,
                  const std::map<std::string, std::string>& baseFolder);
  // The files under the record folder `folder` (kBase, kPrevious) of the project in
  // `destination`, by path relative to that folder; none when it does not exist. Throws
  // HostError (input refused) for one that cannot be read or is not a plain file.
  static std::map<std::string, std::string> ReadFolder(const std::filesystem::path& destination, const char* folder);
  // The base copies of the generated files in the base folder `baseFolder` (as ReadFolder reads
  // it): a name that would lie in the record itself is no generated file's and is left out.
  static std::map<std::string, std::string> GeneratedBase(std::map<std::string, std::string> baseFolder);
};
