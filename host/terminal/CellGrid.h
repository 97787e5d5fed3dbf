// A screen of character cells with attributes, painted by the terminal and compared in tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class CellAttr { Normal, Dimmed, Reverse, Bold };

struct Cell {
  static constexpr char32_t kRightHalf = 0;  // the second cell of a character two cells wide

  char32_t ch = U' ';
  CellAttr attr = CellAttr::Normal;
  char32_t mark = 0;  // a combining mark drawn over `ch` (e and U+0301 for é), 0: none
};

// A rectangle of cells: top row, left column, height and width.
struct CellRect {
  int row = 0;
  int col = 0;
  int rows = 0;
  int cols = 0;

  int Bottom() const { return row + rows; }  // one past the last row
  int Right() const { return col + cols; }   // one past the last column
  bool Intersects(const CellRect& other) const {
    return row < other.Bottom() && other.row < Bottom() && col < other.Right() && other.col < Right();
  }
};

class CellGrid {
 public:
  CellGrid(int width, int height);

  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }

  const Cell& At(int row, int col) const;
  // Writes one character: a wide one takes this cell and the next (a blank when only one is
  // left), and a wide one partly overwritten leaves a blank; a combining mark joins the
  // character before (col - 1). Cells outside the grid are ignored.
  void Put(int row, int col, char32_t ch, CellAttr attr = CellAttr::Normal);
  // Writes UTF-8 text from (row, col), cut at `maxCols` columns and at the grid's edge.
  void Text(int row, int col, std::string_view text, CellAttr attr = CellAttr::Normal, int maxCols = -1);
  void Fill(const CellRect& rect, char32_t ch, CellAttr attr = CellAttr::Normal);
  // A frame of '+', '-' and '|' along the rectangle's edge, with an optional title in the top edge.
  void Frame(const CellRect& rect, CellAttr attr = CellAttr::Normal, std::string_view title = {});

  // Where the terminal's cursor stands; hidden when no edit has the focus.
  void SetCursor(int row, int col);
  void HideCursor();
  bool CursorVisible() const { return m_bCursorVisible; }
  int CursorRow() const { return m_nCursorRow; }
  int CursorCol() const { return m_nCursorCol; }

  // The characters as UTF-8, one line per row without trailing blanks.
  std::string ToText() const;
  // The characters, then a line "-- attributes" and one letter per cell (. normal, d dimmed,
  // r reverse, b bold), then "-- cursor ROW,COL" or "-- cursor hidden".
  std::string ToAnnotatedText() const;

 private:
  int m_nWidth;
  int m_nHeight;
  std::vector<Cell> m_cells;
  Cell& CellAt(int row, int col) { return m_cells[static_cast<size_t>(row * m_nWidth + col)]; }
  // Clears the other half of a wide character at (row, col) before the cell is overwritten.
  void Split(int row, int col);

  bool m_bCursorVisible = false;
  int m_nCursorRow = 0;
  int m_nCursorCol = 0;
};
