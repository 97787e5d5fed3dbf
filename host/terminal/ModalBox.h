// A message box over the page: a caption, a text and a row of buttons, as MessageBoxA asks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/frame/MessageBoxButtons.h"
#include "host/terminal/CellGrid.h"
#include "host/terminal/Key.h"
#include "platform/win32/Win32.h"

class ModalBox {
 public:
  // `type` picks the buttons (MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNO); the first
  // button has the focus.
  ModalBox(std::string caption, std::string text, UINT type);

  // The id of the button the key pressed (IDOK, IDYES, ...), or nothing yet.
  std::optional<int> HandleKey(const Key& key);
  // The answer when no key can come any more: the most cautious button the box has.
  int AnswerWhenClosed() const;
  void Render(CellGrid& grid) const;

 private:
  std::optional<int> Press(int id) const;

  std::string m_strCaption;
  std::string m_strText;
  std::vector<MessageBoxButton> m_buttons;
  int m_nFocus = 0;
};
