// The real terminal through ncurses: raw keys, no echo, keypad keys; restored when destroyed.
#pragma once

#include <optional>
#include <string>

#include "host/terminal/Terminal.h"

struct screen;

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Throws HostError (usage error) when
  // TERM is unset or unknown or the terminal cannot position the cursor.
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Throws HostError (usage error, saying what to do) when the terminal on standard output
  // cannot show the pages: TERM unset or unknown, or a terminal that cannot position the cursor.
  static void CheckUsable();
  // Puts a terminal that the pages hold back as it was; async-signal-safe, for a signal handler.
  static void RestoreAfterSignal();

  int Width() const override;
  int Height() const override;
  void Show(const CellGrid& grid) override;
  Key ReadKey() override;
  void Suspend() override;

 private:
  screen* m_pScreen = nullptr;
};
