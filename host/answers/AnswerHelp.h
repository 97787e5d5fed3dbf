// The list of answer keys that "tidewell new --help" shows.
#pragma once

#include <string>
#include <vector>

struct AnswerHelpRow {
  std::string key;       // "kind"
  std::string values;    // "application|applet|application-module|applet-module"
  std::string what;      // what the answer sets
  std::string defaults;  // "default application", "default off; mail=support only"
};

// Every answer key with its values and default. Defaults that are texts of the module, and
// which controls cannot change, are read from the module when one is loaded.
std::vector<AnswerHelpRow> AnswerHelpRows();
// What --help says above the rows.
inline constexpr const char* kAnswerHelpIntro =
    "Answers (KEY=VALUE operands, or one a line in --answers FILE, where values use the escapes "
    "\\\\ \\n \\r \\t). Each is given to its step when the step is shown.";
