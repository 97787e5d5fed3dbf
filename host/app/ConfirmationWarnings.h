// What the confirmation warns of: choices that give a project that cannot do its job, and an
// applet that javac on the PATH can no longer build. Every front-end shows this one list
// (standard error, the terminal's confirmation box, --json, the web pages).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/template/TemplateDictionary.h"

// The first JDK without the java.applet package.
inline constexpr int kJdkWithoutApplets = 26;

// The warnings for the dictionary of a finished run, with the JDK of javac on the PATH.
std::vector<std::string> ConfirmationWarnings(const TemplateDictionary& dictionary);
// The same for a given JDK feature version (nothing: no javac found).
std::vector<std::string> ConfirmationWarnings(const TemplateDictionary& dictionary, std::optional<int> javacVersion);

// Why javac rejected the project, when its output shows a cause the user can act on: the
// java.applet package, which JDK 26 removed. Nothing otherwise.
std::optional<std::string> JavacFailureCause(std::string_view javacOutput);

// The warnings as the confirmation box shows them below the confirmation text; empty for none.
std::string WarningsBelowConfirmation(const std::vector<std::string>& warnings);
