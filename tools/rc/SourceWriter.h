// Writes the resources of a script as a C++ source that defines one ResourceImage.
#pragma once

#include <ostream>
#include <string>

#include "tools/rc/ResourceModel.h"

struct SourceNames {
  std::string scriptName;  // named in the opening comment
  std::string symbol;      // the ResourceImage the source defines
  std::string moduleName;  // its moduleName
};

void WriteSource(const ResourceModel& model, const SourceNames& names, std::ostream& out);

// A make-style dependency file with absolute paths: the output depends on the script and
// every file it read.
void WriteDependencies(const ResourceModel& model, const std::string& output,
                       const std::string& script, std::ostream& out);
