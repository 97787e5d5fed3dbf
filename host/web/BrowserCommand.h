// The commands the BROWSER variable names: a colon-separated list, each command split into its
// arguments at blanks (no shell), `%s` in an argument replaced by the page to open and `%%` by
// `%`, the page added as the last argument where no `%s` stands.
#pragma once

#include <string>
#include <vector>

using BrowserCommand = std::vector<std::string>;  // the program, then its arguments

// The commands in the order to try them; empty entries are skipped.
std::vector<BrowserCommand> BrowserCommands(const std::string& browser, const std::string& page);
