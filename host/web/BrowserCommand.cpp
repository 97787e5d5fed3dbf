// Reading the BROWSER variable.
#include "host/web/BrowserCommand.h"

namespace {

// `argument` with `%s` replaced by the page and `%%` by `%`; `used` tells whether `%s` stood in it.
std::string Expanded(const std::string& argument, const std::string& page, bool& used) {
  std::string expanded;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    // Both characters are consumed together, so `%%s` gives a literal `%s` and not the page. A
    // lone `%`, or one before another letter, is copied as it stands.
    if (argument[i] == '%' && i + 1 < argument.size() && (argument[i + 1] == 's' || argument[i + 1] == '%')) {
      const bool isPage = argument[++i] == 's';
      expanded += isPage ? page : "%";
      used = used || isPage;
    } else {
      expanded += argument[i];
    }
  }
  return expanded;
}

// The last word has no blank after it: `end` is then npos, substr takes the rest, and the search
// from npos finds nothing, which ends the loop.
BrowserCommand CommandOf(const std::string& entry, const std::string& page) {
  BrowserCommand command;
  bool used = false;
  std::size_t start = entry.find_first_not_of(" \t");
  while (start != std::string::npos) {
    const std::size_t end = entry.find_first_of(" \t", start);
    command.push_back(Expanded(entry.substr(start, end - start), page, used));
    start = entry.find_first_not_of(" \t", end);
  }
  if (!command.empty() && !used) command.push_back(page);
  return command;
}

}  // namespace

// An entry without words gives no command, so `a::b` yields two commands and callers may rely on
// front() of each.
std::vector<BrowserCommand> BrowserCommands(const std::string& browser, const std::string& page) {
  std::vector<BrowserCommand> commands;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = browser.find(':', start);
    if (BrowserCommand command = CommandOf(browser.substr(start, end - start), page); !command.empty()) {
      commands.push_back(std::move(command));
    }
    if (end == std::string::npos) return commands;
    start = end + 1;
  }
}
