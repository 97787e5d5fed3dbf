// Starting the browser through a private launcher page.
#include "host/web/BrowserLauncher.h"

#include <cstdlib>

#include "host/base/ChildProcess.h"

namespace {

// The page that forwards to the address, which holds only URL characters: it needs no escaping.
std::string LauncherHtml(const std::string& address) {
  return "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<title>Tidewell</title>\n"
         "<meta http-equiv=\"refresh\" content=\"0;url=" + address + "\">\n"
         "<a href=\"" + address + "\">Open the wizard</a>\n";
}

}  // namespace

// An empty BROWSER counts as unset. The page is written before the commands are built, because its
// path goes into them.
BrowserLauncher::BrowserLauncher(const std::string& address, std::function<void(const std::string&)> warn)
    : m_warn(std::move(warn)) {
  const char* browser = std::getenv("BROWSER");
  std::optional<DesktopBrowser> desktop;
  if (browser != nullptr && *browser != '\0') {
    m_strBrowsers = browser;
  } else {
    desktop = FindDesktopBrowser();
    if (!desktop) return;
    m_strBrowsers = desktop->command;
  }
  m_page = LauncherPage::Write(LauncherHtml(address));
  if (!m_page) {
    m_warn("could not write the page that opens the browser; open the address above yourself");
    return;
  }
  // No command text means the desktop's browser is opened by a function instead, so there is no
  // process for Watch to follow.
  if (m_strBrowsers.empty()) {
    const ErrorOr<void> opened = desktop->open(m_page->Path());
    if (!opened) m_warn(opened.Error().message + "; open the address above yourself");
    return;
  }
  m_commands = BrowserCommands(m_strBrowsers, m_page->Path());
  StartNext();
}

// Does nothing while the command still runs or once none is held. A successful end is final: the
// remaining commands are not tried.
void BrowserLauncher::Watch() {
  if (!m_browser) return;
  const std::optional<ChildProcess::Ending> ending = m_browser->Ended();
  if (!ending) return;
  m_browser.reset();
  if (!ending->Succeeded()) StartNext();
}

void BrowserLauncher::StartNext() {
  ChildProcess::Options quiet;
  quiet.in = quiet.out = quiet.err = ChildProcess::Stream::Null;
  // Each command in turn until one starts.
  while (m_nextCommand < m_commands.size()) {
    // The index moves on before the start is tried, so no command is started twice, whether it
    // fails here or later in Watch.
    BrowserCommand& command = m_commands[m_nextCommand++];
    const std::string program = command.front();
    ErrorOr<ChildProcess> browser = ChildProcess::Start(program, {command.begin() + 1, command.end()}, quiet);
    if (browser) {
      m_browser.emplace(std::move(browser.Value()));
      return;
    }
  }
  // Reached when the list is used up, including when Watch asks for another command after the last
  // one failed.
  m_warn("could not start " + m_strBrowsers + "; open the address above yourself");
}
