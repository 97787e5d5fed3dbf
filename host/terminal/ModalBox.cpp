// A message box over the page.
#include "host/terminal/ModalBox.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "host/terminal/TextWidth.h"
#include "host/terminal/TextWrap.h"

namespace {

// Keeps text lines short on wide terminals; Render lowers it further when the grid is narrow.
constexpr int kMaxTextCols = 56;

}  // namespace

ModalBox::ModalBox(std::string caption, std::string text, UINT type)
    : m_strCaption(std::move(caption)), m_strText(std::move(text)), m_buttons(MessageBoxButtons(type)) {}

// Gives the id back only if the box has that button, which lets Escape try one answer after
// another.
std::optional<int> ModalBox::Press(int id) const {
  for (const MessageBoxButton& button : m_buttons) {
    if (button.id == id) return id;
  }
  return std::nullopt;
}

std::optional<int> ModalBox::HandleKey(const Key& key) {
  const int count = static_cast<int>(m_buttons.size());
  switch (key.code) {
    case KeyCode::Left:
    // Adding count - 1 steps back without a negative remainder: from button 0 of 3 it gives 2. The
    // remainder needs at least one button.
    case KeyCode::BackTab: m_nFocus = (m_nFocus + count - 1) % count; return std::nullopt;
    case KeyCode::Right:
    case KeyCode::Tab: m_nFocus = (m_nFocus + 1) % count; return std::nullopt;
    case KeyCode::Enter: return m_buttons[static_cast<size_t>(m_nFocus)].id;
    // Escape takes the first of Cancel, No and OK that the box has. An Abort/Retry/Ignore box has
    // none of them, so it stays open.
    case KeyCode::Escape: {
      if (auto cancel = Press(IDCANCEL)) return cancel;
      if (auto no = Press(IDNO)) return no;
      return Press(IDOK);
    }
    case KeyCode::Char: break;
    default: return std::nullopt;
  }
  if (key.ch == ' ') return m_buttons[static_cast<size_t>(m_nFocus)].id;
  // The first letter of a button presses it.
  if (key.ch > 0x7F) return std::nullopt;
  // Only ASCII gets this far, which keeps tolower within its valid range. When two labels share a
  // first letter, the earlier button wins.
  for (const MessageBoxButton& button : m_buttons) {
    if (std::tolower(static_cast<unsigned char>(button.label.front())) == std::tolower(static_cast<int>(key.ch))) {
      return button.id;
    }
  }
  return std::nullopt;
}

int ModalBox::AnswerWhenClosed() const { return CautiousAnswer(m_buttons); }

void ModalBox::Render(CellGrid& grid) const {
  const int textCols = std::min(kMaxTextCols, grid.Width() - 8);
  std::vector<std::string> lines = WrapText(m_strText, textCols);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Each button takes its label, four columns for the brackets and their blanks, and a gap of two;
  // the -2 drops the gap after the last one.
  int buttonsCols = -2;
  for (const MessageBoxButton& button : m_buttons) buttonsCols += TextWidth(button.label) + 6;
  int inner = std::max(buttonsCols, TextWidth(m_strCaption) + 2);
  for (const std::string& line : lines) inner = std::max(inner, TextWidth(line));
  const int maxLines = std::max(1, grid.Height() - 8);
  // Lines that do not fit are dropped, with no scrolling: 24 rows leave room for 16. The width was
  // measured before the cut, so dropped lines still count in it.
  if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<size_t>(maxLines));

  const int cols = inner + 4;
  // Besides the text there are two edges, a blank row above and below the text, and the button
  // row. One line makes 6 rows, which start at row 9 of 24.
  const int rows = static_cast<int>(lines.size()) + 5;
  const CellRect box{(grid.Height() - rows) / 2, (grid.Width() - cols) / 2, rows, cols};
  grid.Fill(box, ' ');
  grid.Frame(box, CellAttr::Bold, m_strCaption);
  for (size_t i = 0; i < lines.size(); ++i) grid.Text(box.row + 2 + static_cast<int>(i), box.col + 2, lines[i]);
  // Centres the buttons within the inner width, which is never less than buttonsCols, so the
  // offset cannot be negative.
  int col = box.col + 2 + (inner - buttonsCols) / 2;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    const std::string label = "[ " + m_buttons[i].label + " ]";
    grid.Text(box.Bottom() - 2, col, label, static_cast<int>(i) == m_nFocus ? CellAttr::Reverse : CellAttr::Normal);
    col += TextWidth(label) + 2;
  }
  grid.HideCursor();
}
