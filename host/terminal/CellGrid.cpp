// A screen of character cells with attributes.
#include "host/terminal/CellGrid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/terminal/TextWidth.h"

// Keeps a screen as one row-major vector of cells; Text, Fill and Frame draw through Put, which
// drops what falls outside the grid. A two-column character takes its own cell and a kRightHalf
// cell to its right, and Put keeps such pairs whole. The text dumps read the cells back through
// At, which throws outside the grid. A size without cells gives an empty vector first, so the
// constructor's body can refuse it with a clear message.
CellGrid::CellGrid(int width, int height)
    : m_nWidth(width), m_nHeight(height), m_cells(static_cast<size_t>(width > 0 && height > 0 ? width * height : 0)) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("CellGrid: size " + std::to_string(width) + " x " + std::to_string(height) +
                                " has no cells");
  }
}

const Cell& CellGrid::At(int row, int col) const {
  if (row < 0 || row >= m_nHeight || col < 0 || col >= m_nWidth) {
    throw std::out_of_range("CellGrid::At: cell " + std::to_string(row) + "," + std::to_string(col) +
                            " is outside the grid");
  }
  return m_cells[static_cast<size_t>(row * m_nWidth + col)];
}

// Blanks the other half of a wide character that loses this cell; the cell itself is left for the
// caller to overwrite. With a pair in columns 4 and 5, splitting 5 blanks 4, and splitting 4
// blanks 5.
void CellGrid::Split(int row, int col) {
  const Cell& cell = CellAt(row, col);
  if (cell.ch == Cell::kRightHalf && col > 0) CellAt(row, col - 1).ch = U' ';
  if (col + 1 < m_nWidth && CellAt(row, col + 1).ch == Cell::kRightHalf) CellAt(row, col + 1).ch = U' ';
}

void CellGrid::Put(int row, int col, char32_t ch, CellAttr attr) {
  if (row < 0 || row >= m_nHeight || col < 0 || col >= m_nWidth) return;
  // Control characters cannot be shown as they are.
  if (ch < U' ' || ch == 0x7F) ch = 0xFFFD;
  const int width = CharWidth(ch);
  if (width == 0) {
    // A zero-width character takes no cell: it becomes the mark of the character to its left,
    // replacing an earlier mark. After a pair in columns 4 and 5, a mark put at 6 lands on 4.
    int base = col - 1;
    if (base > 0 && CellAt(row, base).ch == Cell::kRightHalf) --base;
    if (base >= 0 && base < m_nWidth) CellAt(row, base).mark = ch;
    return;
  }
  Split(row, col);
  // The last column has no room for a right half, so a blank stands in.
  if (width == 2 && col + 1 >= m_nWidth) ch = U' ';
  CellAt(row, col) = Cell{ch, attr};
  if (width == 2 && ch != U' ') {
    // The next cell may open another pair, whose right half would be orphaned. The first Split
    // already blanked a right half here, so this one cannot blank the new character.
    Split(row, col + 1);
    CellAt(row, col + 1) = Cell{Cell::kRightHalf, attr};
  }
}

void CellGrid::Text(int row, int col, std::string_view text, CellAttr attr, int maxCols) {
  // The limit counts columns, not characters; a negative maxCols means the grid's width.
  const int limit = maxCols < 0 ? m_nWidth : maxCols;
  int used = 0;
  for (const char32_t ch : DecodeUtf8(text)) {
    const int width = CharWidth(ch);
    if (used + width > limit) break;
    Put(row, col + used, ch, attr);
    used += width;
  }
}

void CellGrid::Fill(const CellRect& rect, char32_t ch, CellAttr attr) {
  for (int r = rect.row; r < rect.Bottom(); ++r) {
    for (int c = rect.col; c < rect.Right(); ++c) Put(r, c, ch, attr);
  }
}

void CellGrid::Frame(const CellRect& rect, CellAttr attr, std::string_view title) {
  if (rect.rows < 2 || rect.cols < 2) return;
  const int last = rect.Bottom() - 1;
  const int right = rect.Right() - 1;
  for (int c = rect.col + 1; c < right; ++c) {
    Put(rect.row, c, '-', attr);
    Put(last, c, '-', attr);
  }
  for (int r = rect.row + 1; r < last; ++r) {
    Put(r, rect.col, '|', attr);
    Put(r, right, '|', attr);
  }
  for (int r : {rect.row, last}) {
    Put(r, rect.col, '+', attr);
    Put(r, right, '+', attr);
  }
  // With 10 columns the label gets at most 6, columns 2 to 7, which leaves a dash beside each
  // corner.
  if (!title.empty() && rect.cols > 6) {
    const std::string label = " " + std::string(title) + " ";
    Text(rect.row, rect.col + 2, label, attr, rect.cols - 4);
  }
}

void CellGrid::SetCursor(int row, int col) {
  m_bCursorVisible = true;
  m_nCursorRow = row;
  m_nCursorCol = col;
}

void CellGrid::HideCursor() { m_bCursorVisible = false; }

std::string CellGrid::ToText() const {
  std::string out;
  for (int r = 0; r < m_nHeight; ++r) {
    std::u32string characters;
    for (int c = 0; c < m_nWidth; ++c) {
      const Cell& cell = At(r, c);
      if (cell.ch == Cell::kRightHalf) continue;
      characters += cell.ch;
      if (cell.mark != 0) characters += cell.mark;
    }
    std::string line = EncodeUtf8(characters);
    // On a blank line the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
  return out;
}

namespace {

char AttrLetter(CellAttr attr) {
  switch (attr) {
    case CellAttr::Normal: return '.';
    case CellAttr::Dimmed: return 'd';
    case CellAttr::Reverse: return 'r';
    case CellAttr::Bold: return 'b';
  }
  return '?';
}

}  // namespace

std::string CellGrid::ToAnnotatedText() const {
  std::string out = ToText();
  out += "-- attributes\n";
  for (int r = 0; r < m_nHeight; ++r) {
    // Right halves get a letter too, so letters match grid columns even where the text above has
    // fewer characters.
    for (int c = 0; c < m_nWidth; ++c) out += AttrLetter(At(r, c).attr);
    out += '\n';
  }
  if (!m_bCursorVisible) return out + "-- cursor hidden\n";
  return out + "-- cursor " + std::to_string(m_nCursorRow) + "," + std::to_string(m_nCursorCol) + "\n";
}
