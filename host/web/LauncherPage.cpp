// The launcher page in a private folder of mode 0700, and the desktop's commands, on Linux.
#include "host/web/LauncherPage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "host/base/ChildProcess.h"
#include "host/base/FileDescriptor.h"

namespace {

// Write makes a uniquely named folder, creates the page inside it and returns an object holding
// both paths, whose destructor deletes them. FindDesktopBrowser works apart from that and picks a
// command from the environment alone.
constexpr const char* kPageName = "open-tidewell.html";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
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

std::optional<LauncherPage> LauncherPage::Write(const std::string& html) {
  std::string folder = PrivateBase() + "/tidewell-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return std::nullopt;  // made with mode 0700
  const std::string page = folder + "/" + kPageName;
  // Owns the folder from here on, so every early return below cleans up. The page path stays empty
  // until the open succeeds: a failed open removes just the folder, a failed write removes the
  // file too.
  LauncherPage made(folder, "");
  const FileDescriptor file(open(page.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.IsOpen()) return std::nullopt;
  made.m_strPage = page;
  if (!WriteAll(file.Get(), html).HasValue()) return std::nullopt;
  return made;
}

// Emptying the source's paths keeps its destructor from deleting what the new object now owns.
LauncherPage::LauncherPage(LauncherPage&& other) noexcept
    : m_strFolder(std::exchange(other.m_strFolder, "")), m_strPage(std::exchange(other.m_strPage, "")) {}

LauncherPage::~LauncherPage() {
  // The file goes first, because rmdir removes only an empty folder.
  if (!m_strPage.empty()) unlink(m_strPage.c_str());
  if (!m_strFolder.empty()) rmdir(m_strFolder.c_str());
}

std::optional<DesktopBrowser> FindDesktopBrowser() {
  if (Variable("DISPLAY").empty() && Variable("WAYLAND_DISPLAY").empty()) return std::nullopt;
  for (const char* program : {"sensible-browser", "xdg-open"}) {
    if (ProgramOnPath(program, Variable("PATH"))) return DesktopBrowser{program, {}};
  }
  return std::nullopt;
}
