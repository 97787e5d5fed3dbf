// The real terminal through ncursesw: wide characters in and out.
#include "host/terminal/NcursesTerminal.h"

#include "host/base/HostError.h"
#include "host/terminal/KeySequence.h"

#ifndef NCURSES_WIDECHAR
// Must come before ncurses.h, which declares get_wch, setcchar and the other wide-character calls
// used below only when this is set.
#define NCURSES_WIDECHAR 1
#endif
#include <langinfo.h>
#include <locale.h>
#include <ncurses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr int kEscDelayMs = 25;    // for ncurses to tell the Esc key from a key's sequence
constexpr int kAltWaitMs = 100;    // for the letter that follows Esc in Alt+letter
constexpr int kCtrlC = 3;
constexpr int kEscape = 27;

// ncursesw reads and writes the terminal in the locale's encoding: the user's, or C.UTF-8 when
// the user's is not UTF-8 (the texts of the model are UTF-8).
void UseUtf8Locale() {
  // nl_langinfo reports the encoding of the locale in force, so the user's locale has to be set
  // before it can be judged.
  if (setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  setlocale(LC_CTYPE, "C.UTF-8");
}

HostError Unusable(const std::string& why) {
  return HostError(ExitStatus::UsageError,
                   "cannot show the pages on this terminal (" + why +
                       "); set TERM to the terminal's type (such as xterm-256color), or run without pages: "
                       "--no-input, answers or --script");
}

attr_t AttrOf(CellAttr attr) {
  switch (attr) {
    case CellAttr::Normal: return A_NORMAL;
    case CellAttr::Dimmed: return A_DIM;
    case CellAttr::Reverse: return A_REVERSE;
    case CellAttr::Bold: return A_BOLD;
  }
  return A_NORMAL;
}

// tigetstr answers in two ways that there is no string to use: null when the terminal lacks the
// capability, and (char*)-1 when the name is not a string capability.
bool HasCapability(const char* text) { return text != nullptr && text != reinterpret_cast<char*>(-1); }

// What a signal handler needs to put the terminal back, kept while the pages hold it.
struct SavedTerminal {
  // The handler's go-ahead: set only after the fields below are filled, and cleared before the
  // terminal is given back.
  volatile std::sig_atomic_t held = 0;
  termios modes{};
  // A fixed buffer filled in advance, because a signal handler may neither allocate nor look up
  // terminfo.
  char reset[512] = {};
  std::size_t resetLength = 0;

  void Append(const char* capability) {
    char* text = tigetstr(capability);
    if (!HasCapability(text)) return;
    const std::size_t length = std::strlen(text);
    // A capability that does not fit is left out whole, since half an escape sequence would garble
    // the terminal.
    if (resetLength + length > sizeof reset) return;
    std::memcpy(reset + resetLength, text, length);
    resetLength += length;
  }
};

SavedTerminal g_saved;

// The rest of an escape sequence that ncurses did not know for TERM, read whole after ESC and
// `introducer`: the key it stands for; nothing for a key the pages do not use. Alt+[ or Alt+O
// when nothing follows.
std::optional<Key> ReadKeySequence(char introducer) {
  // Runs under the timeout ReadKey has set, so a sequence that breaks off ends the loop instead of
  // blocking. For ESC [ 1 ; 5 A the body grows to "1;5A", whose final A gives Up.
  std::string body;
  while (!EndsKeySequence(introducer, body)) {
    wint_t next = 0;
    if (get_wch(&next) != OK) {
      if (body.empty()) return Key::Alt(static_cast<char32_t>(introducer));
      return std::nullopt;
    }
    // A non-ASCII character becomes a zero byte, which ends the sequence and matches no key, so
    // the whole of it is dropped.
    body += next < 0x80 ? static_cast<char>(next) : '\0';
  }
  return KeyOfSequence(introducer, body);
}

}  // namespace

void NcursesTerminal::CheckUsable() {
  const char* term = std::getenv("TERM");
  if (term == nullptr) throw Unusable("TERM is not set");
  if (*term == '\0') throw Unusable("TERM is empty");
  const std::string shown = std::string("TERM=") + term;
  int error = 0;
  // With an error pointer setupterm returns on failure; with null it would print a message and
  // exit the process.
  if (setupterm(term, STDOUT_FILENO, &error) != OK) throw Unusable(shown + ": the terminal type is unknown");
  const bool positions = HasCapability(tigetstr("cup"));
  // Frees the description loaded just for this check, before the throw below; the result is
  // already in a bool because tigetstr's string belongs to that description.
  del_curterm(cur_term);
  if (!positions) throw Unusable(shown + ": the terminal cannot position the cursor");
}

void NcursesTerminal::RestoreAfterSignal() {
  if (g_saved.held == 0) return;
  // The result is taken only to be discarded: a handler can do nothing about a failed write.
  const ssize_t ignored = write(STDOUT_FILENO, g_saved.reset, g_saved.resetLength);
  static_cast<void>(ignored);
  tcsetattr(STDIN_FILENO, TCSANOW, &g_saved.modes);
}

NcursesTerminal::NcursesTerminal() {
  UseUtf8Locale();
  CheckUsable();
  // Must precede newterm and raw(), which change the modes that are to be restored.
  const bool savedModes = tcgetattr(STDIN_FILENO, &g_saved.modes) == 0;
  m_pScreen = newterm(nullptr, stdout, stdin);
  if (m_pScreen == nullptr) throw Unusable(std::string("TERM=") + std::getenv("TERM") + ": the terminal type is unknown");
  set_term(m_pScreen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  g_saved.resetLength = 0;
  // Looked up after newterm, whose terminal tigetstr consults: plain attributes, a visible cursor,
  // then leaving the alternate screen.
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
  // The terminal may have been resized since the grid was made, so only the part common to both is
  // drawn.
  const int rows = std::min(grid.Height(), Height());
  const int cols = std::min(grid.Width(), Width());
  erase();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = grid.At(r, c);
      if (cell.ch == Cell::kRightHalf) continue;  // drawn with the wide character before it
      // A zero mark ends the string after the character; otherwise the mark combines with it in
      // the same cell.
      const wchar_t text[] = {static_cast<wchar_t>(cell.ch), static_cast<wchar_t>(cell.mark), L'\0'};
      cchar_t shown;
      setcchar(&shown, text, AttrOf(cell.attr), 0, nullptr);
      mvadd_wch(r, c, &shown);
    }
  }
  if (grid.CursorVisible()) {
    curs_set(1);
    // Comes after the drawing, because each mvadd_wch moves the cursor too.
    move(grid.CursorRow(), grid.CursorCol());
  } else {
    curs_set(0);
  }
  refresh();
}

Key NcursesTerminal::ReadKey() {
  while (true) {
    wint_t ch = 0;
    const int kind = get_wch(&ch);
    if (kind == ERR) return Key::Of(KeyCode::Closed);
    // Key codes and characters overlap in number, so the kind is checked first: 259 is KEY_UP as a
    // key code but the letter U+0103 as a character.
    if (kind == KEY_CODE_YES) {
      switch (ch) {
        case KEY_RESIZE: return Key::Of(KeyCode::Resize);
        case KEY_BTAB: return Key::Of(KeyCode::BackTab);
        case KEY_UP: return Key::Of(KeyCode::Up);
        case KEY_DOWN: return Key::Of(KeyCode::Down);
        case KEY_LEFT: return Key::Of(KeyCode::Left);
        case KEY_RIGHT: return Key::Of(KeyCode::Right);
        case KEY_HOME: return Key::Of(KeyCode::Home);
        case KEY_END: return Key::Of(KeyCode::End);
        case KEY_PPAGE: return Key::Of(KeyCode::PageUp);
        case KEY_NPAGE: return Key::Of(KeyCode::PageDown);
        case KEY_BACKSPACE: return Key::Of(KeyCode::Backspace);
        case KEY_DC: return Key::Of(KeyCode::Delete);
        case KEY_ENTER: return Key::Of(KeyCode::Enter);
        default: continue;  // keys the pages do not use
      }
    }
    switch (ch) {
      case '\t': return Key::Of(KeyCode::Tab);
      case 127:
      case 8: return Key::Of(KeyCode::Backspace);
      case '\r':
      case '\n': return Key::Of(KeyCode::Enter);
      // raw() delivers Ctrl+C as this character instead of raising SIGINT, so it acts as Escape.
      case kCtrlC: return Key::Of(KeyCode::Escape);
      case kEscape: {
        // Esc alone, Alt+letter and an unrecognised sequence all begin with this character; what
        // arrives within the wait decides. Every path below returns to blocking reads with
        // timeout(-1), or the next get_wch would time out and be taken for closed input.
        timeout(kAltWaitMs);
        wint_t next = 0;
        const int nextKind = get_wch(&next);
        if (nextKind == OK && (next == '[' || next == 'O')) {
          const std::optional<Key> key = ReadKeySequence(static_cast<char>(next));
          timeout(-1);
          if (key) return *key;
          continue;
        }
        timeout(-1);
        if (nextKind == OK && next >= ' ' && next <= '~') return Key::Alt(static_cast<char32_t>(next));
        // What followed was a key press of its own, so it is put back: Esc quickly followed by
        // Enter gives Escape now and Enter at the next call. Characters and key codes need
        // different calls to keep their kind.
        if (nextKind == OK) unget_wch(static_cast<wchar_t>(next));
        if (nextKind == KEY_CODE_YES) ungetch(static_cast<int>(next));
        return Key::Of(KeyCode::Escape);
      }
      default:
        if (ch >= ' ' && ch != 127) return Key::Char(static_cast<char32_t>(ch));
        break;  // other control characters
    }
  }
}

// The screen stays allocated, so the refresh() in Show can resume it; g_saved.held stays set as
// well.
void NcursesTerminal::Suspend() { endwin(); }
