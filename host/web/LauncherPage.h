// The launcher page that the browser is started on: a file only this user can read, in a folder
// of its own, removed with this object; and the desktop's browser where BROWSER names none.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "host/base/Failure.h"

class LauncherPage {
 public:
  // Writes `html` as the page, in a new folder that only this user can enter: on Linux in
  // XDG_RUNTIME_DIR, else TMPDIR, else /tmp (modes 0700 and 0600); on Windows in the user's
  // temporary folder, whose folder and file let the user alone in (a protected access list).
  // Nothing when it cannot.
  static std::optional<LauncherPage> Write(const std::string& html);
  ~LauncherPage();
  LauncherPage(LauncherPage&& other) noexcept;
  LauncherPage& operator=(LauncherPage&& other) noexcept {
    std::swap(m_strFolder, other.m_strFolder);
    std::swap(m_strPage, other.m_strPage);
    return *this;
  }
  LauncherPage(const LauncherPage&) = delete;
  LauncherPage& operator=(const LauncherPage&) = delete;

  // The page's path, as the browser is given it.
  const std::string& Path() const { return m_strPage; }

 private:
  LauncherPage(std::string folder, std::string page) : m_strFolder(std::move(folder)), m_strPage(std::move(page)) {}

  std::string m_strFolder;  // empty once moved away
  std::string m_strPage;
};

// How the desktop opens a page where BROWSER is not set.
struct DesktopBrowser {
  // A command to start on the page as BROWSER's are (Linux: sensible-browser, else xdg-open),
  // or empty where the system opens it itself.
  std::string command;
  // The system's own opening of the page in its default browser (Windows: the shell, by the
  // page's association); a failure says why.
  std::function<ErrorOr<void>(const std::string& page)> open;
};

// The desktop's browser; nothing where there is no desktop (Linux without DISPLAY or
// WAYLAND_DISPLAY, or neither program on PATH).
std::optional<DesktopBrowser> FindDesktopBrowser();
