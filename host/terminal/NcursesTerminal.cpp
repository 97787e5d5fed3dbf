// The real terminal through ncurses.
#include "host/terminal/NcursesTerminal.h"

#include <ncurses.h>

#include <cstdlib>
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

}  // namespace

NcursesTerminal::NcursesTerminal() {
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
}

NcursesTerminal::~NcursesTerminal() {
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
