// What a run tells the user on standard error once the project is written: what was created
// and the commands that build and run it, for the project kind the dictionary holds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/writing/GeneratedProject.h"
#include "host/template/TemplateDictionary.h"

std::string ProjectSummary(const std::string& projectName, const std::filesystem::path& shownDestination,
                           const GeneratedProject& project, const TemplateDictionary& dictionary);
