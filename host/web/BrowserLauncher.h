// Starts the desktop's browser on the wizard's address without showing the address to other
// processes: the browser gets the path of a launcher page that only this user can read, which
// forwards to the address, and the page goes when the launcher does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/base/ChildProcess.h"
#include "host/web/BrowserCommand.h"
#include "host/web/LauncherPage.h"

class BrowserLauncher {
 public:
  // BROWSER's commands, each tried in turn until one starts, else the desktop's browser
  // (LauncherPage.h); none: nothing is started. A failure is a warning of the run.
  BrowserLauncher(const std::string& address, std::function<void(const std::string&)> warn);
  // Between requests until a page is heard from: a command that has ended with a failure status
  // started no browser, so the next one is tried, and after the last the run is warned.
  void Watch();
  BrowserLauncher(const BrowserLauncher&) = delete;
  BrowserLauncher& operator=(const BrowserLauncher&) = delete;

 private:
  // Starts the first of the commands left that starts; warns when none does.
  void StartNext();

  std::function<void(const std::string&)> m_warn;
  std::string m_strBrowsers;  // as the list was given, for the warning
  std::optional<LauncherPage> m_page;
  std::vector<BrowserCommand> m_commands;
  std::size_t m_nextCommand = 0;
  std::optional<ChildProcess> m_browser;  // the command started last, while it runs
};
