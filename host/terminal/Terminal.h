// What the pages need of a terminal: its size, a way to show a screen, and the next key.
#pragma once

#include "host/terminal/CellGrid.h"
#include "host/terminal/Key.h"

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Show(const CellGrid& grid) = 0;
  // Blocks until a key comes; KeyCode::Closed when the input has ended.
  virtual Key ReadKey() = 0;
  // Gives the terminal back to the shell for a moment (before the process may end abruptly);
  // the next Show takes it over again.
  virtual void Suspend() = 0;
};
