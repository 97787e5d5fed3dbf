// The confirmation text shown after Finish.
#include "host/terminal/ConfirmationBox.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/frame/MessageBoxButtons.h"
#include "host/terminal/TextWidth.h"
#include "host/terminal/TextWrap.h"

namespace {

// A button of the OK/Cancel box as the line of buttons shows it: "[ OK ]".
std::string ButtonText(int id) {
  // Looks the label up in the OK/Cancel set, so an id outside that set yields an empty text.
  for (const MessageBoxButton& button : MessageBoxButtons(MB_OKCANCEL)) {
    if (button.id == id) return "[ " + button.label + " ]";
  }
  return {};
}

}  // namespace

ConfirmationBox::ConfirmationBox(std::string text) : m_strText(std::move(text)) {}

// Covers the grid from row 1 down, so Render leaves row 0 as it finds it. A grid of 80 by 24 gives
// 23 rows of 80 columns.
CellRect ConfirmationBox::BoxRect(const CellGrid& grid) {
  return CellRect{1, 0, grid.Height() - 1, grid.Width()};
}

std::optional<bool> ConfirmationBox::HandleKey(const Key& key) {
  // Both counts come from the last Render. Before the first one they are 0 and 1, so lastTop is 0
  // and no key can scroll.
  const int lastTop = std::max(0, m_nLines - m_nRows);
  switch (key.code) {
    case KeyCode::Up: m_nTop -= 1; break;
    case KeyCode::Down: m_nTop += 1; break;
    case KeyCode::PageUp: m_nTop -= m_nRows; break;
    case KeyCode::PageDown: m_nTop += m_nRows; break;
    case KeyCode::Home: m_nTop = 0; break;
    case KeyCode::End: m_nTop = lastTop; break;
    case KeyCode::Tab:
    case KeyCode::BackTab:
    case KeyCode::Left:
    // With two buttons, a step in either direction is the same toggle.
    case KeyCode::Right: m_bFocusOk = !m_bFocusOk; break;
    case KeyCode::Enter: return m_bFocusOk;
    case KeyCode::Escape: return false;
    case KeyCode::Char:
      if (key.ch == ' ') return m_bFocusOk;
      if (key.ch == 'o' || key.ch == 'O') return true;
      if (key.ch == 'c' || key.ch == 'C') return false;
      break;
    default: break;
  }
  m_nTop = std::clamp(m_nTop, 0, lastTop);
  return std::nullopt;
}

void ConfirmationBox::Render(CellGrid& grid) const {
  const CellRect box = BoxRect(grid);
  const std::vector<std::string> lines = WrapText(m_strText, box.cols - 4);
  m_nLines = static_cast<int>(lines.size());
  // The five other rows are the two edges, a row for '^', a row for 'v' and the button row. A box
  // of 23 rows shows 18 lines.
  m_nRows = std::max(1, box.rows - 5);
  // Clamped again because a resize can wrap the text into fewer lines after the last key. m_nTop
  // keeps its old value until HandleKey clamps it.
  const int top = std::clamp(m_nTop, 0, std::max(0, m_nLines - m_nRows));
  grid.Fill(box, ' ');
  grid.Frame(box, CellAttr::Bold, kConfirmationCaption);
  for (int r = 0; r < m_nRows && top + r < m_nLines; ++r) {
    grid.Text(box.row + 2 + r, box.col + 2, lines[static_cast<size_t>(top + r)], CellAttr::Normal, box.cols - 4);
  }
  if (top > 0) grid.Put(box.row + 1, box.Right() - 2, '^', CellAttr::Bold);
  if (top + m_nRows < m_nLines) grid.Put(box.row + 2 + m_nRows, box.Right() - 2, 'v', CellAttr::Bold);
  const int buttonRow = box.Bottom() - 2;
  const std::string ok = ButtonText(IDOK);
  const std::string cancel = ButtonText(IDCANCEL);
  // The buttons are placed from the right: Cancel ends one blank inside the border, and OK ends
  // two columns before Cancel.
  const int cancelCol = box.Right() - 2 - TextWidth(cancel);
  const int okCol = cancelCol - 2 - TextWidth(ok);
  grid.Text(buttonRow, okCol, ok, m_bFocusOk ? CellAttr::Reverse : CellAttr::Normal);
  grid.Text(buttonRow, cancelCol, cancel, m_bFocusOk ? CellAttr::Normal : CellAttr::Reverse);
  grid.HideCursor();
}
