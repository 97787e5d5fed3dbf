// The files of the project as the dictionary stands while the wizard runs. A key the templates
// insert that no step has written yet shows where it will go as "[KEY: set by a later step]".
#pragma once

#include <string>
#include <vector>

#include "host/base/Failure.h"
#include "host/template/TemplateDictionary.h"
#include "host/writing/ProjectGenerator.h"
#include "host/writing/TemplateSource.h"

struct PreviewFile {
  std::string path;  // relative to the project folder
  std::string text;
};

// The files, or why they could not be expanded.
using PreviewFiles = ErrorOr<std::vector<PreviewFile>>;

// `origin` names the field of a value too long for the project.
PreviewFiles ProjectPreview(const TemplateSource& templates, TemplateDictionary dictionary,
                            const ProjectGenerator::ValueOrigin& origin = {});
