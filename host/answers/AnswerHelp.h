// The list of answer keys that "tidewell new --help" shows.
#pragma once

#include <string>

// Every answer key with its values and default. Defaults that are texts of the module, and
// which controls cannot change, are read from the module when one is loaded.
std::string AnswerHelp();
