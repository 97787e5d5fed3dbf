// Starting the browser through a private launcher page.
#include "host/web/BrowserLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "host/base/FileDescriptor.h"
#include "host/base/ProgramOnPath.h"
#include "host/web/BrowserCommand.h"

extern char** environ;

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

BrowserLauncher::BrowserLauncher(const std::string& address, const std::function<void(const std::string&)>& warn) {
  const std::string browsers = BrowserList();
  if (browsers.empty()) return;
  if (!WritePage(address)) {
    warn("could not write the page that opens the browser; open the address above yourself");
    return;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  for (int fd = 0; fd <= 2; ++fd) {
    posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  // Each command in turn until one starts.
  for (BrowserCommand& command : BrowserCommands(browsers, m_strPage)) {
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&m_browser, command[0].c_str(), &files, nullptr, argv.data(), environ) == 0) break;
    m_browser = -1;
  }
  if (m_browser < 0) warn("could not start " + browsers + "; open the address above yourself");
  posix_spawn_file_actions_destroy(&files);
}

BrowserLauncher::~BrowserLauncher() {
  if (!m_strPage.empty()) unlink(m_strPage.c_str());
  if (!m_strFolder.empty()) rmdir(m_strFolder.c_str());
  if (m_browser > 0) waitpid(m_browser, nullptr, WNOHANG);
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
