// Starting the browser through a private launcher page.
#include "host/web/BrowserLauncher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "host/base/ChildProcess.h"
#include "host/base/FileDescriptor.h"

namespace {

constexpr const char* kPageName = "open-tidewell.html";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// BROWSER's commands, else the desktop's way of opening a page, else none.
std::string BrowserList() {
  if (const std::string browser = Variable("BROWSER"); !browser.empty()) return browser;
  if (Variable("DISPLAY").empty() && Variable("WAYLAND_DISPLAY").empty()) return "";
  for (const char* program : {"sensible-browser", "xdg-open"}) {
    if (ProgramOnPath(program, Variable("PATH"))) return program;
  }
  return "";
}

// The folder for the page: the user's runtime folder, else the temporary one.
std::string PrivateBase() {
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const std::string folder = Variable(name);
    struct stat info {};
    if (!folder.empty() && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return folder;
  }
  return "/tmp";
}

}  // namespace

BrowserLauncher::BrowserLauncher(const std::string& address, std::function<void(const std::string&)> warn)
    : m_warn(std::move(warn)) {
  m_strBrowsers = BrowserList();
  if (m_strBrowsers.empty()) return;
  if (!WritePage(address)) {
    m_warn("could not write the page that opens the browser; open the address above yourself");
    return;
  }
  m_commands = BrowserCommands(m_strBrowsers, m_strPage);
  StartNext();
}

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
    BrowserCommand& command = m_commands[m_nextCommand++];
    const std::string program = command.front();
    ErrorOr<ChildProcess> browser = ChildProcess::Start(program, {command.begin() + 1, command.end()}, quiet);
    if (browser) {
      m_browser.emplace(std::move(browser.Value()));
      return;
    }
  }
  m_warn("could not start " + m_strBrowsers + "; open the address above yourself");
}

BrowserLauncher::~BrowserLauncher() {
  if (!m_strPage.empty()) unlink(m_strPage.c_str());
  if (!m_strFolder.empty()) rmdir(m_strFolder.c_str());
}

bool BrowserLauncher::WritePage(const std::string& address) {
  std::string folder = PrivateBase() + "/tidewell-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return false;  // made with mode 0700
  m_strFolder = folder;
  const std::string page = folder + "/" + kPageName;
  const FileDescriptor file(open(page.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.IsOpen()) return false;
  m_strPage = page;
  // The address holds only URL characters: it needs no escaping.
  const std::string html = "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<title>Tidewell</title>\n"
                           "<meta http-equiv=\"refresh\" content=\"0;url=" + address + "\">\n"
                           "<a href=\"" + address + "\">Open the wizard</a>\n";
  return WriteAll(file.Get(), html).HasValue();
}
