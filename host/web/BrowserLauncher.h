// Starts the desktop's browser on the wizard's address without showing the address to other
// processes: the browser gets the path of a launcher page that only this user can read, which
// forwards to the address, and the page goes when the launcher does.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/base/ChildProcess.h"

class BrowserLauncher {
 public:
  // BROWSER, else sensible-browser, else xdg-open (these two only on a desktop); none: nothing
  // is started. A failure is a warning of the run.
  BrowserLauncher(const std::string& address, const std::function<void(const std::string&)>& warn);
  ~BrowserLauncher();  // removes the launcher page
  BrowserLauncher(const BrowserLauncher&) = delete;
  BrowserLauncher& operator=(const BrowserLauncher&) = delete;

 private:
  // Writes the page into a private folder; false when it cannot.
  bool WritePage(const std::string& address);

  std::string m_strFolder;  // empty until made
  std::string m_strPage;
  std::optional<ChildProcess> m_browser;
};
