// The confirmation text shown after Finish, scrollable, with OK and Cancel.
#pragma once

#include <optional>
#include <string>

#include "host/terminal/CellGrid.h"
#include "host/terminal/Key.h"

class ConfirmationBox {
 public:
  explicit ConfirmationBox(std::string text);

  // true for OK, false for Cancel, nothing while the box stays.
  std::optional<bool> HandleKey(const Key& key);
  void Render(CellGrid& grid) const;

 private:
  static CellRect BoxRect(const CellGrid& grid);

  std::string m_strText;
  int m_nTop = 0;           // first line shown
  mutable int m_nRows = 1;  // text rows at the last rendering, for paging
  mutable int m_nLines = 0;
  bool m_bFocusOk = true;
};
