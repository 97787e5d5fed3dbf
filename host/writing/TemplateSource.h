// Where the templates of a run come from: the TEMPLATE resources of the loaded module, or,
// when the environment variable TIDEWELL_TEMPLATES names a folder, the files of that folder
// (a hook for trying out templates without rebuilding the module).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/base/Failure.h"

class TemplateSource {
 public:
  static constexpr const char* kFolderVariable = "TIDEWELL_TEMPLATES";

  // Reads TIDEWELL_TEMPLATES once.
  TemplateSource();

  // The bytes of the template `name`, or why there are none.
  ErrorOr<std::string> Load(std::string_view name) const;
  // Whether they are the module's TEMPLATE resources.
  bool FromModule() const { return !m_strFolder; }
  // "TEMPLATE resources of the module" or the folder, for messages.
  std::string Describe() const;

 private:
  std::optional<std::string> m_strFolder;
};
