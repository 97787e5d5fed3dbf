// The real terminal through ncurses.
#include "host/terminal/NcursesTerminal.h"

#include <ncurses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr int kEscDelayMs = 25;    // for ncurses to tell the Esc key from a key's sequence
constexpr int kAltWaitMs = 100;    // for the letter that follows Esc in Alt+letter
constexpr int kCtrlC = 3;
constexpr int kEscape = 27;

chtype AttrOf(CellAttr attr) {
  switch (attr) {
    case CellAttr::Normal: return A_NORMAL;
    case CellAttr::Dimmed: return A_DIM;
    case CellAttr::Reverse: return A_REVERSE;
    case CellAttr::Bold: return A_BOLD;
  }
  return A_NORMAL;
}

bool HasCapability(const char* text) { return text != nullptr && text != reinterpret_cast<char*>(-1); }

// What a signal handler needs to put the terminal back, kept while the pages hold it.
struct SavedTerminal {
  volatile std::sig_atomic_t held = 0;
  termios modes{};
  char reset[512] = {};
  std::size_t resetLength = 0;

  void Append(const char* capability) {
    char* text = tigetstr(capability);
    if (!HasCapability(text)) return;
    const std::size_t length = std::strlen(text);
    if (resetLength + length > sizeof reset) return;
    std::memcpy(reset + resetLength, text, length);
    resetLength += length;
  }
};

SavedTerminal g_saved;

}  // namespace

std::optional<std::string> NcursesTerminal::Problem() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return std::string("TERM is not set");
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return "the terminal type TERM=" + std::string(term) + " is unknown";
  const bool positions = HasCapability(tigetstr("cup"));
  del_curterm(cur_term);
  if (!positions) return "the terminal TERM=" + std::string(term) + " cannot position the cursor";
  return std::nullopt;
}

void NcursesTerminal::RestoreAfterSignal() {
  if (g_saved.held == 0) return;
  const ssize_t ignored = write(STDOUT_FILENO, g_saved.reset, g_saved.resetLength);
  static_cast<void>(ignored);
  tcsetattr(STDIN_FILENO, TCSANOW, &g_saved.modes);
}

NcursesTerminal::NcursesTerminal() {
  const bool savedModes = tcgetattr(STDIN_FILENO, &g_saved.modes) == 0;
  m_pScreen = newterm(nullptr, stdout, stdin);
  if (m_pScreen == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal (TERM=") + (term != nullptr ? term : "unset") + ")");
  }
  set_term(m_pScreen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  g_saved.resetLength = 0;
  for (const char* capability : {"sgr0", "cnorm", "rmcup"}) g_saved.Append(capability);
  g_saved.held = savedModes ? 1 : 0;
}

NcursesTerminal::~NcursesTerminal() {
  g_saved.held = 0;
  endwin();
  delscreen(m_pScreen);
}

int NcursesTerminal::Width() const { return getmaxx(stdscr); }

int NcursesTerminal::Height() const { return getmaxy(stdscr); }

void NcursesTerminal::Show(const CellGrid& grid) {
  const int rows = std::min(grid.Height(), Height());
  const int cols = std::min(grid.Width(), Width());
  // Blank first: the last cell is skipped below and would keep what an earlier size left there.
  erase();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // The last cell of the screen cannot be written without scrolling it.
      if (r == Height() - 1 && c == Width() - 1) continue;
      const Cell& cell = grid.At(r, c);
      mvaddch(r, c, static_cast<chtype>(static_cast<unsigned char>(cell.ch)) | AttrOf(cell.attr));
    }
  }
  if (grid.CursorVisible()) {
    curs_set(1);
    move(grid.CursorRow(), grid.CursorCol());
  } else {
    curs_set(0);
  }
  refresh();
}

Key NcursesTerminal::ReadKey() {
  while (true) {
    const int ch = getch();
    switch (ch) {
      case ERR: return Key::Of(KeyCode::Closed);
      case KEY_RESIZE: return Key::Of(KeyCode::Resize);
      case '\t': return Key::Of(KeyCode::Tab);
      case KEY_BTAB: return Key::Of(KeyCode::BackTab);
      case KEY_UP: return Key::Of(KeyCode::Up);
      case KEY_DOWN: return Key::Of(KeyCode::Down);
      case KEY_LEFT: return Key::Of(KeyCode::Left);
      case KEY_RIGHT: return Key::Of(KeyCode::Right);
      case KEY_HOME: return Key::Of(KeyCode::Home);
      case KEY_END: return Key::Of(KeyCode::End);
      case KEY_PPAGE: return Key::Of(KeyCode::PageUp);
      case KEY_NPAGE: return Key::Of(KeyCode::PageDown);
      case KEY_BACKSPACE:
      case 127:
      case 8: return Key::Of(KeyCode::Backspace);
      case KEY_DC: return Key::Of(KeyCode::Delete);
      case KEY_ENTER:
      case '\r':
      case '\n': return Key::Of(KeyCode::Enter);
      case kCtrlC: return Key::Of(KeyCode::Escape);
      case kEscape: {
        timeout(kAltWaitMs);
        const int next = getch();
        timeout(-1);
        if (next >= ' ' && next <= '~') return Key::Alt(static_cast<char>(next));
        if (next != ERR) ungetch(next);
        return Key::Of(KeyCode::Escape);
      }
      default:
        if (ch >= ' ' && ch <= '~') return Key::Char(static_cast<char>(ch));
        break;  // keys the pages do not use
    }
  }
}

void NcursesTerminal::Suspend() { endwin(); }
